#include "view/screens/project/project_invoices.h"

#include "data/controller/project/project_controller.h"
#include "view/components/crm_screens.h"
#include "view/screens/invoice/invoice_card.h"

ProjectInvoices::ProjectInvoices(QString id, QWidget *parent)
    : ProjectRecordsTab(std::move(id), &ProjectController::loadProjectInvoices, new RecordCardList, parent)
{
    setObjectName(QStringLiteral("projectInvoices"));
    m_list->setObjectName(QStringLiteral("projectInvoiceList"));
    connect(m_list, &RecordCardList::opened, this, &InvoiceCard::openDetails);
    start([this](const ProjectController &controller) {
        // Invoices held for another project are never shown under this one.
        if (controller.invoicesProjectId != projectId || controller.invoicesModel.success != true)
            return false;
        // An empty list shows an empty page, without the no-data view.
        const auto invoices = controller.invoicesModel.data.value_or(tk::json::RecordList<Invoice>()); // shares the controller's rows
        if (hold(invoices)) {
            const QString currency = crm::currencyOf(controller.currencySymbol);
            m_list->cards()->setCards(int(invoices.size()), [invoices, currency](int row) {
                return InvoiceCard::contentOf(invoices.at(row), currency);
            });
        }
        return true;
    });
}
