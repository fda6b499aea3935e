/*
 * Builds the frame every operations screen shares: an app bar above a body whose stacked layout
 * holds the loader and, once setContent() is called, the screen's content. showLoader() chooses
 * between the two and keeps the floating button above them. get() and post() put the base URL
 * before a path and send through the registered ApiClient, and loadList() reads a list reply into
 * ops::Maps. loadTogether() awaits two loads and then, if the screen still exists and its ticket
 * is the newest, clears isLoading and calls the subclass's refresh().
 */
#include "view/components/operations/operations_screen.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "view/components/custom_app_bar.h"
#include "view/components/custom_fab.h"
#include "view/components/custom_loader.h"

#include <QStackedLayout>
#include <QVBoxLayout>

OperationsScreen::OperationsScreen(const QString &objectName, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    // Looked up once and may be null; get(), post() and takeStoredCurrency() each handle the null
    // case.
    apiClient = tk::registry().find<ApiClient>();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new CustomAppBar(title);
    column->addWidget(m_appBar);
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("opsBody"));
    // The loader is added first, so it is the current page until content exists.
    m_stack = new QStackedLayout(m_body);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_loader = new CustomLoader;
    m_stack->addWidget(m_loader);
    column->addWidget(m_body, 1);
}

QString OperationsScreen::url(const QString &path)
{
    return UrlContainer::baseUrl() + path;
}

QCoro::Task<> OperationsScreen::nothing()
{
    co_return;
}

void OperationsScreen::setContent(QWidget *content)
{
    m_content = content;
    m_stack->addWidget(content);
    // Reapplies the current loading flag, so content added while loading stays hidden behind the
    // loader.
    showLoader(m_loading);
}

void OperationsScreen::showLoader(bool shown)
{
    m_loading = shown;
    // With no content yet, the loader shows even when `shown` is false.
    m_stack->setCurrentWidget(shown || !m_content ? static_cast<QWidget *>(m_loader) : m_content);
    // Raising after the page switch keeps the floating button above the page now shown.
    if (m_fab)
        m_fab->raise();
}

bool OperationsScreen::isLoaderShown() const
{
    return m_stack->currentWidget() == m_loader;
}

void OperationsScreen::takeStoredCurrency()
{
    tk::SettingsStore *store = apiClient ? apiClient->sharedPreferences : nullptr;
    const auto stored = store ? store->getString(SettingsKeys::currencySymbol) : std::nullopt;
    // The fallback is used both when no client or store exists and when nothing is stored.
    currency = stored ? *stored : SettingsKeys::fallbackCurrencySymbol;
}

QCoro::Task<ResponseModel> OperationsScreen::get(const QString &path)
{
    // With no client, each call still yields a ResponseModel, with status 499, so callers test
    // only the status.
    if (!apiClient)
        co_return ResponseModel{.statusCode = 499, .message = QStringLiteral("No client registered")};
    co_return co_await apiClient->request(url(path), QStringLiteral("get"), {}, {.passHeader = true},
                                          documentReader());
}

QCoro::Task<ResponseModel> OperationsScreen::post(const QString &path, FormBody fields)
{
    if (!apiClient)
        co_return ResponseModel{.statusCode = 499, .message = QStringLiteral("No client registered")};
    co_return co_await apiClient->request(url(path), QStringLiteral("post"), RequestParams(std::move(fields)),
                                          {.passHeader = true}, documentReader());
}

QCoro::Task<> OperationsScreen::loadTogether(QCoro::Task<> first, QCoro::Task<> second)
{
    const auto alive = guard();
    // The ticket is taken before awaiting. If reload A starts, then reload B, A's ticket 1 is no
    // longer the newest (2) when A ends, so only B clears isLoading and refreshes.
    const int ticket = m_loadTickets.next();
    // The two tasks are awaited one after the other, so the refresh below happens only once both
    // have ended.
    co_await first;
    co_await second;
    if (!alive || !m_loadTickets.isNewest(ticket))
        co_return;
    isLoading = false;
    refresh();
}

QCoro::Task<std::optional<ops::Maps>> OperationsScreen::loadList(const QString &path, ListRead how)
{
    const ResponseModel result = co_await get(path);
    // A non-200 status, or an empty body when the text is required, gives none without logging.
    if (result.statusCode != 200 || (how.textRequired && !result.hasBody))
        co_return std::nullopt;
    try {
        // Anything thrown while the reply is read is caught below, logged after the prefix, and
        // gives none.
        const auto document = replyDocument(result);
        const ops::bj::value &reply = document->value();
        // "data" is looked at only when the reply reports success.
        const ops::bj::value *data = ops::isSuccess(reply) ? ops::dataOf(reply) : nullptr;
        if (!data || (how.listRequired && !data->is_array()))
            co_return std::nullopt;
        if (how.asSent)
            co_return ops::mapsOf(ops::asSent(*document, *data), "\"data\"");
        co_return ops::mapsOf(*data, "\"data\"");
    } catch (const std::exception &e) {
        ops::logFailure(how.logPrefix, e);
    }
    co_return std::nullopt;
}

CustomFAB *OperationsScreen::addFab(const QString &label, const QString &icon, std::function<void()> onPressed)
{
    m_fab = new CustomFAB(label, icon, std::move(onPressed));
    m_fab->setObjectName(QStringLiteral("opsFab"));
    m_fab->setColors(ColorResources::gold, Qt::black);
    m_fab->setFont(AppTheme::font(14, QFont::Bold));
    // The button lives in the body, the same area that showLoader() raises it within.
    m_fab->placeIn(m_body);
    return m_fab;
}
