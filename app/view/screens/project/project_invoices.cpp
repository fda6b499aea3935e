#include "view/screens/project/project_invoices.h"

#include "core/utils/color_resources.h"
#include "data/controller/project/project_controller.h"
#include "tk/navigator.h"
#include "tk/widgets/refresh_area.h"
#include "view/components/custom_loader.h"
#include "view/components/no_data_widget.h"
#include "view/screens/project/project_details_screen.h"

#include <QListView>
#include <QStackedLayout>

ProjectInvoices::ProjectInvoices(QString id, QWidget *parent) : QWidget(parent), projectId(std::move(id))
{
    setObjectName(QStringLiteral("projectInvoices"));
    m_controller = ProjectDetailsScreen::registerChain();
    m_stack = new QStackedLayout(this);
    m_loader = new CustomLoader;
    m_stack->addWidget(m_loader);
    auto *list = new QListView;
    m_cards = list;
    m_refresh = new tk::RefreshArea(list, [this] { return reload(); });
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
    m_stack->setCurrentWidget(m_refresh);
}
