/*
 * Builds the shared CRM list and details screens: a base widget puts an app bar over a
 * QStackedLayout whose pages are the loader, the module's content and a no-data element, and each
 * refresh picks one page from the controller's state. Construction adds the pages in order, loader
 * first, so the loader is the current page until the first refresh. begin then binds refresh to
 * the controller's notifications, follows theme changes and schedules the first load after the
 * first frame. Pull-to-refresh areas run reload, which uses the load given to the base
 * constructor. The list screen rebuilds its cards only when what they are made of changed; the
 * details screen asks the module to fill its page.
 */
#include "view/components/crm_screens.h"

#include "core/theme/app_theme.h"
#include "data/services/api_client.h"
#include "tk/navigator.h"
#include "tk/settings_store.h"
#include "tk/widgets/refresh_area.h"
#include "view/components/custom_app_bar.h"
#include "view/components/custom_loader.h"
#include "view/components/no_data_widget.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace crm {

ApiClient *apiClient()
{
    // The factory runs only when the registry holds no ApiClient yet, so every caller gets the
    // same instance.
    return tk::registry().putOrFind<ApiClient>(
        [] { return new ApiClient(tk::registry().find<tk::SettingsStore>()); });
}

} // namespace crm

namespace {

// A scrolling area around `content` that can always be pulled: the content fills at least
// the area's height.
QScrollArea *scrollingArea(QWidget *content, const QString &name)
{
    auto *area = new QScrollArea;
    area->setObjectName(name);
    // A resizable widget is stretched to the viewport's height, which is what lets a short content
    // still be pulled.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    return area;
}

} // namespace

// m_controller is a QPointer, so every later check reads null once the controller has been
// deleted.
CrmScreen::CrmScreen(const QString &objectName, const QString &title, RecordController *controller, Load reload,
                     QWidget *parent)
    : QWidget(parent), m_controller(controller), m_reload(std::move(reload))
{
    setObjectName(objectName);
    m_appBar = new CustomAppBar(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    m_stack = new QStackedLayout;
    // Stretch 1 gives the body all the height below the bar.
    column->addLayout(m_stack, 1);
    m_loader = new CustomLoader;
    // The first widget added becomes the stack's current page, so the loader shows until refresh
    // chooses another.
    m_stack->addWidget(m_loader);
}

void CrmScreen::addBody(QWidget *body)
{
    m_stack->addWidget(body);
}

void CrmScreen::showBody(QWidget *body)
{
    m_stack->setCurrentWidget(body);
}

void CrmScreen::showLoader()
{
    showBody(m_loader);
}

void CrmScreen::showNoData()
{
    showBody(m_noDataBody);
}

tk::RefreshArea *CrmScreen::pulling(QAbstractScrollArea *content)
{
    // The area keeps the lambda, which calls back into this screen on each pull.
    return new tk::RefreshArea(content, [this] { return reload(); });
}

void CrmScreen::addNoData(const QString &message, bool pulls)
{
    m_noData = new NoDataWidget(message);
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    // Aligned to the top with a stretch below, the message stays under the title instead of
    // centring in a tall area.
    column->addWidget(m_noData, 0, Qt::AlignTop);
    column->addStretch(1);
    if (pulls) {
        // The holder is wrapped twice: in a scroll area so it can be pulled, then in the refresh
        // area, which becomes the body.
        m_noDataRefresh = pulling(scrollingArea(holder, QStringLiteral("noDataScroll")));
        m_noDataRefresh->setObjectName(QStringLiteral("noDataRefreshArea"));
        m_noDataBody = m_noDataRefresh;
    } else {
        m_noDataBody = holder;
    }
    addBody(m_noDataBody);
}

void CrmScreen::begin(std::function<void()> refresh, std::function<void()> restyle, Load firstLoad)
{
    if (m_controller) {
        // Set directly rather than through a notify, so the first refresh shows the loader before
        // any load has started.
        m_controller->isLoading = true;
        tk::bind(this, m_controller.data(), std::move(refresh));
        tk::afterFirstFrame(this, [this, firstLoad] {
            // The controller is checked again because it may have been deleted before the first
            // frame was painted.
            if (m_controller && firstLoad)
                firstLoad();
        });
    }
    AppTheme::follow(this, std::move(restyle));
}

QCoro::Task<> CrmScreen::reload()
{
    // Without a controller or a reload the task finishes at once, so a pull ends immediately.
    if (m_controller && m_reload)
        co_await m_reload();
}

CrmListScreen::CrmListScreen(CrmListSetup setup, QWidget *parent)
    : CrmScreen(setup.objectName, setup.title, setup.controller,
                [load = setup.load]() -> QCoro::Task<> {
                    // Pulls pass false, so the load does not raise the loader over the list.
                    if (load)
                        co_await load(false);
                }, parent),
      m_setup(std::move(setup))
{
    m_list = new RecordCardList;
    m_list->setObjectName(m_setup.objectName + QStringLiteral("List"));
    m_listRefresh = pulling(m_list);
    addBody(m_listRefresh);
    connect(m_list, &RecordCardList::opened, this, &CrmListScreen::open);
    // Added after the list, so the stack holds loader, list and no-data in that order.
    addNoData(m_setup.noDataMessage, m_setup.emptyStatePulls);
    begin([this] { refresh(); },
          // A new theme or language: the cards are painted with other colours and texts.
          [this] {
              m_rowsStale = true;
              refresh();
          },
          [this]() -> QCoro::Task<> {
              // The first load passes true: it runs behind the loader.
              if (m_setup.load)
                  co_await m_setup.load(true);
          });
}

void CrmListScreen::refresh()
{
    if (!m_controller || m_controller->isLoading) {
        m_showing = Showing::Loader;
        showLoader();
        return;
    }
    // A screen without a rows function is treated as having no rows and shows the no-data element.
    CardRows rows = m_setup.rows ? m_setup.rows() : CardRows();
    if (rows.count <= 0) {
        m_showing = Showing::NoData;
        showNoData();
        return;
    }
    // Example: after a details load the controller still holds the same list and currency, so
    // source and context match and setCards is skipped, keeping scroll position and current row; a
    // switch from "$" to "€" changes the context and rebuilds every card.
    if (m_rowsStale || rows.source != m_rowsSource || rows.context != m_rowsContext) {
        m_rowsSource = rows.source;
        m_rowsContext = rows.context;
        m_rowsStale = false;
        m_list->cards()->setCards(rows.count, std::move(rows.cardOf));
    }
    m_showing = Showing::List;
    showBody(m_listRefresh);
}

void CrmListScreen::open(const QString &id)
{
    // An empty id or no details route makes a tap do nothing.
    if (!id.isEmpty() && !m_setup.detailsRoute.isEmpty())
        tk::nav().push(m_setup.detailsRoute, id);
}

CrmDetailsScreen::CrmDetailsScreen(CrmDetailsSetup setup, QWidget *parent)
    : CrmScreen(setup.objectName, setup.title, setup.controller, setup.load, parent), m_setup(std::move(setup))
{
    auto *page = new QWidget;
    page->setObjectName(m_setup.objectName + QStringLiteral("Page"));
    m_pageLayout = new QVBoxLayout(page);
    m_pageLayout->setContentsMargins(15, 15, 15, 15);
    m_pageLayout->setSpacing(0);
    m_pageArea = scrollingArea(page, QStringLiteral("detailsScroll"));
    if (m_setup.pulls) {
        m_pageRefresh = pulling(m_pageArea);
        m_pageBody = m_pageRefresh;
    } else {
        m_pageBody = m_pageArea;
    }
    addBody(m_pageBody);
    // Its no-data element pulls exactly when the page does, so a failed load can be retried.
    addNoData(QStringLiteral("Sorry! there are no data to show"), m_setup.pulls);
    if (m_controller)
        m_controller->isLoading = true;
}

// Must run after the module has added its widgets: the stretch added here has to come last in the
// column.
void CrmDetailsScreen::start(std::function<void()> fill)
{
    m_fill = std::move(fill);
    // The page ends in a stretch, so that a short page keeps its widgets at the top.
    m_pageLayout->addStretch(1);
    // Notifies and look changes both lead to the same refresh, which refills the page.
    begin([this] { refresh(); }, [this] { refresh(); }, m_setup.load);
}

void CrmDetailsScreen::refresh()
{
    if (!m_controller || m_controller->isLoading) {
        m_showing = Showing::Loader;
        showLoader();
        return;
    }
    // Guards against showing another record the controller holds, or none.
    if (!m_controller->holdsDetailsOf(m_setup.id)) {
        m_showing = Showing::NoData;
        showNoData();
        return;
    }
    // fill runs on each refresh before the page is shown, so the page always reflects the
    // controller's current details.
    if (m_fill)
        m_fill();
    m_showing = Showing::Page;
    showBody(m_pageBody);
}
