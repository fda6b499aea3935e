/*
 * Loads the invoice list and one invoice's details through the repository using the
 * LineItemsController helpers. After each details load it recomputes the subtotal from the invoice
 * held, and it derives the balance due from that same invoice.
 */
#include "data/controller/invoice/invoice_controller.h"

InvoiceController::InvoiceController(InvoiceRepo *invoiceRepo, QObject *parent)
    : LineItemsController(invoiceRepo ? invoiceRepo->apiClient : nullptr, parent), invoiceRepo(invoiceRepo)
{
}

QCoro::Task<> InvoiceController::initialData(bool shouldLoad)
{
    return loadInitial(shouldLoad, [this] { return loadInvoices(); });
}

QCoro::Task<> InvoiceController::loadInvoices()
{
    return loadList(invoiceRepo->getAllInvoices(), invoicesModel);
}

QCoro::Task<> InvoiceController::loadInvoiceDetails(QString invoiceId)
{
    // The subtotal is always that of the invoice held, also after a failed refresh.
    return loadDetails(invoiceId, invoiceRepo->getInvoiceDetails(invoiceId), invoiceDetailsModel,
                       {.failurePrefix = QStringLiteral("Failed to load invoice details: ")}, [this](bool) {
                           // The bool passed in is ignored. With no invoice held, subtotalOf
                           // receives nothing, as it does when the items are absent.
                           subtotal = LineAmounts::subtotalOf(invoiceDetailsModel.data ? invoiceDetailsModel.data->items
                                                                                       : std::nullopt);
                       });
}

std::optional<QString> InvoiceController::balanceDueText() const
{
    const auto &invoice = invoiceDetailsModel.data;
    // Both operands come from the held model, so the balance always matches the invoice whose
    // subtotal is shown.
    return LineAmounts::differenceText(invoice ? invoice->invoiceValue : std::nullopt,
                                       invoice ? invoice->paymentReceived : std::nullopt);
}
