#include "view/screens/project/project_invoices.h"

#include "core/utils/color_resources.h"
#include "data/controller/project/project_controller.h"
#include "tk/navigator.h"
#include "tk/widgets/refresh_area.h"
#include "view/components/crm_screens.h"
#include "view/components/custom_loader.h"
#include "view/components/no_data_widget.h"
#include "view/screens/invoice/invoice_card.h"
#include "view/screens/project/project_details_screen.h"

#include <QStackedLayout>

ProjectInvoices::ProjectInvoices(QString id, QWidget *parent) : QWidget(parent), projectId(std::move(id))
{
    setObjectName(QStringLiteral("projectInvoices"));
    m_controller = ProjectDetailsScreen::registerChain();
    m_stack = new QStackedLayout(this);
    m_loader = new CustomLoader;
    m_stack->addWidget(m_loader);
    m_cards = new RecordCardList;
    m_cards->setObjectName(QStringLiteral("projectInvoiceList"));
    connect(m_cards, &RecordCardList::opened, this, &InvoiceCard::openDetails);
    m_refresh = new tk::RefreshArea(m_cards, [this] { return reload(); });
    m_refresh->setColor(ColorResources::gold);
    m_stack->addWidget(m_refresh);
    m_empty = new NoDataWidget;
    m_stack->addWidget(m_empty);

    if (m_controller) {
        m_controller->isLoading = true;
        connect(m_controller, &tk::Controller::changed, this, &ProjectInvoices::refresh);
        tk::afterFirstFrame(this, [controller = m_controller, id = projectId] {
            if (controller)
                controller->loadProjectInvoices(id);
        });
    }
    refresh();
}

QCoro::Task<> ProjectInvoices::reload()
{
    const QPointer<ProjectController> controller = m_controller;
    const QString id = projectId;
    if (controller)
        co_await controller->loadProjectInvoices(id);
}

void ProjectInvoices::refresh()
{
    if (!m_controller || m_controller->isLoading) {
        m_stack->setCurrentWidget(m_loader);
        return;
    }
    // Invoices held for another project are never shown under this one.
    if (m_controller->invoicesProjectId != projectId || m_controller->invoicesModel.success != true) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    // An empty list shows an empty page, without the no-data view.
    const InvoicesModel &model = m_controller->invoicesModel;
    const auto invoices = model.data.value_or(tk::json::RecordList<Invoice>()); // shares the controller's rows
    if (!model.data || invoices.identity() != m_shown.identity()) {
        m_shown = invoices;
        const QString currency = crm::currencyOf(m_controller->currencySymbol);
        m_cards->cards()->setCards(int(invoices.size()), [invoices, currency](int row) {
            return InvoiceCard::contentOf(invoices.at(row), currency);
        });
    }
    m_stack->setCurrentWidget(m_refresh);
}
