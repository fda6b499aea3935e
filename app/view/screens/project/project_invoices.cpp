#include "view/screens/project/project_invoices.h"

#include "data/controller/project/project_controller.h"
#include "view/components/crm_screens.h"
#include "view/screens/invoice/invoice_card.h"

ProjectInvoices::ProjectInvoices(QString id, QWidget *parent)
    : ProjectListTab(std::move(id), &ProjectController::loadProjectInvoices, parent)
{
    setObjectName(QStringLiteral("projectInvoices"));
    m_cards = new RecordCardList;
    m_cards->setObjectName(QStringLiteral("projectInvoiceList"));
    connect(m_cards, &RecordCardList::opened, this, &InvoiceCard::openDetails);
    start(m_cards);
}

bool ProjectInvoices::fill(const ProjectController &controller)
{
    // Invoices held for another project are never shown under this one.
    if (controller.invoicesProjectId != projectId || controller.invoicesModel.success != true)
        return false;
    // An empty list shows an empty page, without the no-data view.
    const auto invoices = controller.invoicesModel.data.value_or(QList<Invoice>()); // shares the controller's list
    if (hold(m_shown, invoices)) {
        const QString currency = crm::currencyOf(controller.currencySymbol);
        m_cards->cards()->setCards(int(invoices.size()), [invoices, currency](int row) {
            return InvoiceCard::contentOf(invoices.at(row), currency);
        });
    }
    return true;
}
