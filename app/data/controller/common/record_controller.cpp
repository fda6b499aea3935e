/*
 * Holds the parts of the record controllers that are not templates: the initial load sequence, the
 * settings store reached through the API client, ending a load, showing errors, the stored
 * currency symbol and the line-item amount texts.
 */
#include "data/controller/common/record_controller.h"

#include "core/utils/settings_keys.h"
#include "data/model/invoice/line_item.h"
#include "data/services/api_client.h"
#include "tk/settings_store.h"
#include "view/components/snackbar/custom_snackbar.h"

RecordController::RecordController(ApiClient *apiClient, QObject *parent)
    : tk::Controller(parent), m_apiClient(apiClient)
{
}

QCoro::Task<> RecordController::loadInitial(bool shouldLoad, std::function<QCoro::Task<>()> loadList)
{
    const tk::Guard alive(this);
    // The first loads are a kind of their own: an older one's end leaves the flag to the newest.
    const quint64 ticket = nextTicket(this);
    isLoading = shouldLoad;
    notify();
    co_await loadList();
    if (!alive || !isNewest(this, ticket))
        co_return;
    readStoredSettings();
    finishLoad();
}

tk::SettingsStore *RecordController::settings() const
{
    // Null when the controller was built without an API client; PricedRecordController then keeps
    // no currency symbol.
    return m_apiClient ? m_apiClient->sharedPreferences : nullptr;
}

void RecordController::finishLoad()
{
    isLoading = false;
    notify();
}

void RecordController::showError(const QString &message)
{
    CustomSnackBar::error({message});
}

QString RecordController::failureOf(const ResponseModel &reply, bool read)
{
    // A reply that was read but refused without a message gets the generic text, and one that
    // could not be read gets the format failure.
    return reply.failureText(read ? tk::tr("Something went wrong") : tk::tr("Bad Response Format!"));
}

void PricedRecordController::readStoredSettings()
{
    tk::SettingsStore *store = settings();
    // Overwritten on every call, so a symbol removed from the store clears the held one at the
    // next load.
    currencySymbol = store ? store->getString(SettingsKeys::currencySymbol) : std::nullopt;
}

QString LineItemsController::subtotalText() const
{
    return LineAmounts::amountText(subtotal);
}

QString LineItemsController::taxAmountText(const tk::json::Text &percentage) const
{
    return LineAmounts::taxText(subtotal, percentage);
}
