/*
 * Keeps one process-wide stack of routes (pages built by name from a route table), the dialogs and
 * sheets opened over them, and two queues of snack bars (bottom and top), all as children of a
 * single NavigatorView. Every stack change goes through build() and removeRoute(), which bracket a
 * page's life with registry route calls, and ends in showPage(), which shows only the top page,
 * shows only the overlays opened at the current depth and keeps snack bars above everything.
 * Escape, Alt+Left and the mouse back button reach requestBack() through an application-wide event
 * filter installed when view() first creates the view. They close a popup first, then the top
 * overlay, then offer the page's BackGuard the request, and only then pop a route. Coroutines can
 * wait for an overlay to close, and are resumed from the event loop afterwards.
 */
#include "tk/navigator.h"

#include "tk/focus_scope.h"
#include "tk/registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>

namespace tk {

namespace {

// The dimmed layer under a dialog or sheet; a press outside the content closes it when allowed.
class OverlayLayer : public QWidget {
public:
    // Reparenting makes the layer the content's owner, so deleting the layer in closeOverlay()
    // deletes the content too. The callback runs on every press outside the content; it closes the
    // overlay only when the overlay was opened as dismissible.
    OverlayLayer(QWidget *parent, OverlayKind kind, QWidget *content, std::function<void()> onOutside)
        : QWidget(parent), m_kind(kind), m_content(content), m_onOutside(std::move(onOutside))
    {
        // Qt does not clear the background first, so the translucent fill in paintEvent() leaves
        // the page underneath visible through the dim.
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(kind == OverlayKind::Dialog ? QStringLiteral("dialogLayer")
                                                  : QStringLiteral("bottomSheetLayer"));
        content->setParent(this);
        content->show();
    }

    // Example for a dialog in a 1000x800 layer with the default margin 40 and maximum width 560: w
    // = min(920, 560) = 560, x = 220. Content asking for 900 is cut to 752 (800 - 48), so y = 24.
    void place()
    {
        // The content is held by QPointer, so a content deleted elsewhere leaves nothing to place.
        if (!m_content)
            return;
        const QRect area = rect();
        if (m_kind == OverlayKind::Dialog) {
            const int margin = m_content->property("overlayMargin").isValid()
                                   ? m_content->property("overlayMargin").toInt()
                                   : 40;
            const int maxWidth = m_content->property("overlayMaxWidth").isValid()
                                     ? m_content->property("overlayMaxWidth").toInt()
                                     : 560;
            // Keeps the width at zero or more when the layer is narrower than two margins: a
            // 60-wide layer gives 60 - 80 = -20, which becomes 0.
            const int w = std::max(0, std::min(area.width() - 2 * margin, maxWidth));
            int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(w)
                                                   : m_content->sizeHint().height();
            h = std::min(h, area.height() - 48);
            m_content->setGeometry((area.width() - w) / 2, (area.height() - h) / 2, w, h);
        } else {
            const int maxWidth = m_content->property("overlayMaxWidth").isValid()
                                     ? m_content->property("overlayMaxWidth").toInt()
                                     : area.width();
            const int w = std::min(area.width(), maxWidth);
            int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(w)
                                                   : m_content->sizeHint().height();
            // A sheet takes at most 90% of the height and sits on the bottom edge: in an 800-high
            // layer it is at most 720 tall, with its top at 80.
            h = std::min(h, int(area.height() * 0.9));
            m_content->setGeometry((area.width() - w) / 2, area.height() - h, w, h);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Black at alpha 138 of 255.
        p.fillRect(rect(), QColor(0, 0, 0, 138));
    }
    void resizeEvent(QResizeEvent *) override { place(); }
    // Presses on the content or its children go to them and never reach this handler; only presses
    // on the bare dim layer arrive here.
    void mousePressEvent(QMouseEvent *e) override
    {
        if (m_content && !m_content->geometry().contains(e->position().toPoint()))
            m_onOutside();
    }

private:
    OverlayKind m_kind;
    QPointer<QWidget> m_content;
    std::function<void()> m_onOutside;
};

// Walks up the parent chain from `o`, counting `o` itself. A non-widget object gives false.
bool isInside(QObject *o, QWidget *root)
{
    for (auto *w = qobject_cast<QWidget *>(o); w; w = w->parentWidget())
        if (w == root)
            return true;
    return false;
}

} // namespace

NavigatorView::NavigatorView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("navigatorView"));
}

void NavigatorView::resizeEvent(QResizeEvent *)
{
    // The resize is passed to the singleton, which lays out against its own view.
    Navigator::instance().layout();
}

// Every Tab inside the view comes here unless a widget on its way takes it. Tab and Shift+Tab
// go round the controls of the top dialog or sheet while one is shown, and never reach the page
// under it; else round the page's. Both ways meet the same stops in the order the screen set.
bool NavigatorView::focusNextPrevChild(bool next)
{
    Navigator &n = Navigator::instance();
    QWidget *scope = n.topOverlay();
    if (!scope)
        scope = n.currentPage();
    // With neither an overlay nor a page, Tab cycles within the view itself.
    return focusNextInside(scope ? scope : this, next);
}

Navigator::Navigator() = default;

Navigator &Navigator::instance()
{
    // Created on first call and never deleted, so the reference returned stays valid for the rest
    // of the process.
    static Navigator *n = new Navigator;
    return *n;
}

NavigatorView *Navigator::view()
{
    // The event filter is installed once, together with the view, and only when a QApplication
    // exists; eventFilter() ignores everything until the view exists.
    if (!m_view) {
        m_view = new NavigatorView;
        if (qApp)
            qApp->installEventFilter(this);
    }
    return m_view;
}

void Navigator::setRoutes(RouteTable routes)
{
    m_routes = std::move(routes);
}

bool Navigator::knows(const QString &name) const
{
    if (m_routes.contains(name))
        return true;
    qWarning().noquote() << "Navigation to" << name << "ignored: the route is not in the route table.";
    return false;
}

QWidget *Navigator::build(const QString &name, const QVariant &argument, int routeId)
{
    if (!knows(name))
        return nullptr;
    const auto it = m_routes.constFind(name);
    // Whatever the factory registers while it builds the page is recorded under routeId, so
    // removeRoute() can drop it with the page. The factory may return null, in which case nothing
    // is parented.
    registry().beginRoute(routeId);
    QWidget *page = it.value()(argument);
    registry().endRoute();
    if (page) {
        page->setParent(view());
        page->setProperty("routeName", name);
    }
    return page;
}

void Navigator::removeRoute(const Route &route)
{
    if (route.page) {
        // Hidden at once so it leaves the screen now; the deletion itself waits for the event
        // loop.
        route.page->hide();
        route.page->deleteLater();
    }
    // Runs even when the page is gone, so the route's registrations never outlive it.
    registry().removeRoute(route.id);
}

bool Navigator::push(const QString &name, const QVariant &argument)
{
    // Pushing the name already on top does nothing. A route whose page fails to build still uses
    // up an id.
    if (current() == name)
        return false;
    const int id = m_nextRouteId++;
    QWidget *page = build(name, argument, id);
    if (!page)
        return false;
    m_stack.push_back({id, name, argument, page});
    showPage();
    return true;
}

// replace() and offAll() drop the old routes before the new page is built: an instance the new
// page found registered by an old route would otherwise go with that route while the new page
// still holds it. The new page registers its own instead.
bool Navigator::replace(const QString &name, const QVariant &argument)
{
    if (!knows(name))
        return false;
    if (!m_stack.empty()) {
        // Overlays record the stack size at the time they opened, so depth size and above are
        // those belonging to the top route.
        closeOverlaysFrom(int(m_stack.size()));
        const Route old = m_stack.back();
        m_stack.pop_back();
        removeRoute(old);
    }
    // If the new page fails to build, the old route is still gone and the stack is one shorter.
    return place(name, argument);
}

bool Navigator::replaceRoute(const QString &existing, const QString &name, const QVariant &argument)
{
    // Searches from the top, so of several routes with this name the uppermost is replaced.
    const auto found = std::find_if(m_stack.rbegin(), m_stack.rend(), [&existing](const Route &r) { return r.name == existing; });
    if (found == m_stack.rend() || !knows(name))
        return false;
    if (found == m_stack.rbegin())
        return replace(name, argument);
    // Example: stack [A, B, C] with existing B: found is rbegin()+1, rend()-found is 2, so index
    // 1.
    const size_t index = size_t(m_stack.rend() - found) - 1;
    // The overlays that belonged to the old route go with it; those above stay.
    std::vector<int> ids;
    // Overlays opened while index was the top route have depth index+1: for index 1, depth 2.
    for (const auto &o : m_overlays)
        if (o.depth == int(index) + 1)
            ids.push_back(o.id);
    for (int id : ids)
        closeOverlay(id);
    const Route old = m_stack[index];
    m_stack.erase(m_stack.begin() + std::ptrdiff_t(index));
    removeRoute(old);
    const int id = m_nextRouteId++;
    QWidget *page = build(name, argument, id);
    if (page) {
        // Inserted at the same index, so the overlays of the routes above keep their depths.
        m_stack.insert(m_stack.begin() + std::ptrdiff_t(index), {id, name, argument, page});
    } else {
        // Without its page the route is gone: the overlays of the routes above move down with them.
        for (auto &o : m_overlays)
            if (o.depth > int(index))
                --o.depth;
    }
    // Shows the top page again and emits routeChanged even though the top route is unchanged.
    showPage();
    return page != nullptr;
}

bool Navigator::offAll(const QString &name, const QVariant &argument)
{
    if (!knows(name))
        return false;
    closeOverlaysFrom(0);
    const auto old = m_stack;
    m_stack.clear();
    // Routes are removed from the top down, after the stack is already empty.
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        removeRoute(*it);
    return place(name, argument);
}

bool Navigator::place(const QString &name, const QVariant &argument)
{
    // Shared by replace() and offAll(); unlike push(), it does not check for the same name on top.
    const int id = m_nextRouteId++;
    QWidget *page = build(name, argument, id);
    if (page)
        m_stack.push_back({id, name, argument, page});
    showPage();
    return page != nullptr;
}

bool Navigator::back()
{
    if (!canPop())
        return false;
    // Overlays of the popped route close with it; those of lower routes, hidden until now,
    // reappear in showPage().
    closeOverlaysFrom(int(m_stack.size()));
    const Route old = m_stack.back();
    m_stack.pop_back();
    removeRoute(old);
    showPage();
    return true;
}

QString Navigator::current() const
{
    return m_stack.empty() ? QString() : m_stack.back().name;
}

QString Navigator::previous() const
{
    return m_stack.size() < 2 ? QString() : m_stack[m_stack.size() - 2].name;
}

QStringList Navigator::stack() const
{
    QStringList names;
    for (const auto &r : m_stack)
        names << r.name;
    return names;
}

QWidget *Navigator::currentPage() const
{
    return m_stack.empty() ? nullptr : m_stack.back().page.data();
}

QVariant Navigator::currentArgument() const
{
    return m_stack.empty() ? QVariant() : m_stack.back().argument;
}

void Navigator::showPage()
{
    // Only the top page is sized to the view and shown; lower pages stay alive but hidden.
    for (size_t i = 0; i < m_stack.size(); ++i) {
        QWidget *page = m_stack[i].page;
        if (!page)
            continue;
        if (i + 1 == m_stack.size()) {
            page->setGeometry(view()->rect());
            page->show();
            page->raise();
        } else {
            page->hide();
        }
    }
    // Overlays of lower routes are kept but hidden, and return when their route is on top again.
    for (const auto &o : m_overlays)
        if (o.layer)
            o.layer->setVisible(o.depth == int(m_stack.size()));
    // Visible layers are raised in the order they opened, so the newest is uppermost; snack bars
    // then go above them, top bar last.
    for (const auto &o : m_overlays)
        if (o.layer && o.layer->isVisible())
            o.layer->raise();
    if (m_snack.bar)
        m_snack.bar->raise();
    if (m_topSnack.bar)
        m_topSnack.bar->raise();
    if (QWidget *page = currentPage()) {
        // Focus moves into the page only when no overlay of this depth is open and focus is not
        // already somewhere inside the page.
        if (!topOverlay() && (!QApplication::focusWidget() || !isInside(QApplication::focusWidget(), page)))
            page->setFocus(Qt::OtherFocusReason);
    }
    emit routeChanged();
}

void Navigator::layout()
{
    if (!m_view)
        return;
    if (QWidget *page = currentPage())
        page->setGeometry(m_view->rect());
    for (const auto &o : m_overlays)
        if (o.layer) {
            o.layer->setGeometry(m_view->rect());
            static_cast<OverlayLayer *>(o.layer.data())->place();
        }
    if (m_snack.bar)
        placeSnackBar(m_snack.bar, false, 1.0);
    if (m_topSnack.bar)
        placeSnackBar(m_topSnack.bar, true, 1.0);
}

void Navigator::requestBack()
{
    if (QWidget *o = topOverlay()) {
        closeOverlay(overlayOf(o));
        return;
    }
    if (QWidget *page = currentPage()) {
        // The guard may be the page itself or, failing that, the first BackGuard descendant
        // findChild() returns; a true result means the request was consumed.
        auto *guard = qobject_cast<BackGuard *>(page);
        if (!guard)
            guard = page->findChild<BackGuard *>();
        if (guard && guard->onBackRequested())
            return;
    }
    back();
}

int Navigator::showOverlay(OverlayKind kind, QWidget *content, bool dismissible)
{
    const int id = m_nextOverlayId++;
    auto *layer = new OverlayLayer(view(), kind, content, [this, id, dismissible] {
        if (dismissible)
            closeOverlay(id);
    });
    layer->setGeometry(view()->rect());
    // Depth is the current stack size, tying the overlay to the route now on top.
    m_overlays.push_back({id, kind, layer, content, dismissible, int(m_stack.size())});
    layer->show();
    layer->raise();
    // Called directly so the content is placed at once, not only on a later resize.
    layer->place();
    if (m_snack.bar)
        m_snack.bar->raise();
    if (m_topSnack.bar)
        m_topSnack.bar->raise();
    content->setFocus(Qt::OtherFocusReason);
    return id;
}

bool Navigator::closeOverlay(int id, const QVariant &result)
{
    // An unknown or already closed id returns false, with no signal and no waiter resumed.
    const auto it = std::find_if(m_overlays.begin(), m_overlays.end(), [id](const Overlay &o) { return o.id == id; });
    if (it == m_overlays.end())
        return false;
    // Copied before erase(), which invalidates the iterator.
    QPointer<QWidget> layer = it->layer;
    m_overlays.erase(it);
    if (layer) {
        layer->hide();
        layer->deleteLater();
    }
    // Focus returns to the page only when no other overlay of this depth remains.
    if (QWidget *page = currentPage(); page && !topOverlay())
        page->setFocus(Qt::OtherFocusReason);
    // Each waiter is resumed exactly once, and later: a reset closes several overlays in one
    // go, and a waiter resumed now would run inside the code that is tearing its screen down.
    for (auto w = m_waiters.begin(); w != m_waiters.end();) {
        if (w->id != id) {
            ++w;
            continue;
        }
        *w->result = result;
        QMetaObject::invokeMethod(this, [handle = w->handle] { handle.resume(); }, Qt::QueuedConnection);
        w = m_waiters.erase(w);
    }
    emit overlayClosed(id, result);
    return true;
}

bool Navigator::closeTopOverlay(const QVariant &result)
{
    QWidget *o = topOverlay();
    return o && closeOverlay(overlayOf(o), result);
}

void Navigator::closeOverlaysFrom(int depth)
{
    // Ids are collected first because closeOverlay() erases from m_overlays while it runs.
    std::vector<int> ids;
    for (const auto &o : m_overlays)
        if (o.depth >= depth)
            ids.push_back(o.id);
    for (int id : ids)
        closeOverlay(id);
}

bool Navigator::isOverlayOpen(int id) const
{
    return std::any_of(m_overlays.begin(), m_overlays.end(), [id](const Overlay &o) { return o.id == id; });
}

bool Navigator::isDialogOpen() const
{
    // Looks only at the top overlay of the current depth; an open dialog under a sheet gives
    // false.
    const QWidget *top = topOverlay();
    const int id = overlayOf(top);
    return std::any_of(m_overlays.begin(), m_overlays.end(),
                       [id](const Overlay &o) { return o.id == id && o.kind == OverlayKind::Dialog; });
}

bool Navigator::isBottomSheetOpen() const
{
    const QWidget *top = topOverlay();
    const int id = overlayOf(top);
    return std::any_of(m_overlays.begin(), m_overlays.end(),
                       [id](const Overlay &o) { return o.id == id && o.kind == OverlayKind::BottomSheet; });
}

QWidget *Navigator::topOverlay() const
{
    // The newest overlay at the current depth whose content still exists.
    for (auto it = m_overlays.rbegin(); it != m_overlays.rend(); ++it)
        if (it->depth == int(m_stack.size()) && it->content)
            return it->content;
    return nullptr;
}

int Navigator::overlayOf(const QWidget *widget) const
{
    // Walks up the parents, so any widget inside an overlay's content maps to that overlay.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        for (const auto &o : m_overlays)
            if (o.content == w)
                return o.id;
    return 0;
}

struct Navigator::OverlayEnd {
    Navigator *navigator;
    int id;
    QVariant result;

    // An overlay already closed does not suspend, and co_await yields an empty QVariant.
    bool await_ready() const { return !navigator->isOverlayOpen(id); }
    // The handle and the address of `result` are stored until closeOverlay() resumes them.
    void await_suspend(std::coroutine_handle<> handle) { navigator->m_waiters.push_back({id, handle, &result}); }
    QVariant await_resume() { return std::move(result); }
};

QCoro::Task<QVariant> Navigator::waitForOverlay(int id)
{
    co_return co_await OverlayEnd{this, id, {}};
}

void Navigator::showSnackBar(QWidget *bar, const SnackBarOptions &options)
{
    bar->setParent(view());
    bar->hide();
    (options.atTop ? m_topQueue : m_snackQueue).push_back({bar, options});
    if (options.atTop ? !m_topSnack.bar : !m_snack.bar)
        startNextSnackBar(options.atTop);
}

QWidget *Navigator::currentSnackBar() const
{
    return m_snack.bar;
}

QWidget *Navigator::currentTopSnackBar() const
{
    return m_topSnack.bar;
}

void Navigator::placeSnackBar(QWidget *bar, bool top, double progress)
{
    if (!m_view)
        return;
    const int margin = 8;
    const int w = std::max(0, m_view->width() - 2 * margin);
    const int h = bar->hasHeightForWidth() ? bar->heightForWidth(w) : bar->sizeHint().height();
    // Example for a 400x600 view and a bar 50 high at the bottom: shown = 542, hidden = 600, and
    // progress 0.5 gives y = 571. At the top: shown = 8, hidden = -50, and 0.5 gives y = -21.
    const int shown = top ? margin : m_view->height() - margin - h;
    const int hidden = top ? -h : m_view->height();
    const int y = int(hidden + (shown - hidden) * progress);
    // An unset dragOffset reads as 0.
    const int x = bar->property("dragOffset").toInt() + margin;
    bar->setGeometry(x, y, w, h);
}

void Navigator::startNextSnackBar(bool top)
{
    auto &queue = top ? m_topQueue : m_snackQueue;
    SnackBar &slot = top ? m_topSnack : m_snack;
    // Skips entries whose bar has been deleted while it waited.
    while (!queue.empty() && !queue.front().bar)
        queue.erase(queue.begin());
    if (queue.empty()) {
        // An empty queue leaves the slot empty, so the next showSnackBar() on this edge starts at
        // once.
        slot = {};
        return;
    }
    slot = queue.front();
    queue.erase(queue.begin());
    QWidget *bar = slot.bar;
    placeSnackBar(bar, top, 0.0);
    bar->show();
    bar->raise();

    // Both the animation and the timer belong to the bar, so deleting the bar stops them.
    auto *entry = new QVariantAnimation(bar);
    entry->setStartValue(0.0);
    entry->setEndValue(1.0);
    entry->setDuration(slot.options.entryMs);
    entry->setEasingCurve(slot.options.entryCurve);
    connect(entry, &QVariantAnimation::valueChanged, bar,
            [this, bar, top](const QVariant &v) { placeSnackBar(bar, top, v.toDouble()); });
    entry->start(QAbstractAnimation::DeleteWhenStopped);
    // Stays entryMs + stayMs in all before it is dismissed.
    QTimer::singleShot(slot.options.entryMs + slot.options.stayMs, bar, [this, bar] { dismissSnackBar(bar); });
}

void Navigator::dismissSnackBar(QWidget *bar)
{
    const bool top = bar && bar == m_topSnack.bar;
    // A bar that is not showing is only taken out of the queues and deleted; the current bar
    // stays.
    if (!bar || (bar != m_snack.bar && !top)) {
        for (auto *queue : {&m_snackQueue, &m_topQueue})
            queue->erase(std::remove_if(queue->begin(), queue->end(), [bar](const SnackBar &s) { return s.bar == bar; }),
                         queue->end());
        if (bar)
            bar->deleteLater();
        return;
    }
    (top ? m_topSnack : m_snack) = {};
    bar->hide();
    bar->deleteLater();
    // Starts the next bar on the same edge.
    startNextSnackBar(top);
}

void Navigator::reset()
{
    // Unlike offAll(), nothing is rebuilt and showPage() is not called, so routeChanged is not
    // emitted. The route table is emptied too, so navigation needs setRoutes() again.
    closeOverlaysFrom(0);
    const auto old = m_stack;
    m_stack.clear();
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        removeRoute(*it);
    for (auto *queue : {&m_snackQueue, &m_topQueue}) {
        for (auto &s : *queue)
            if (s.bar)
                s.bar->deleteLater();
        queue->clear();
    }
    for (auto *slot : {&m_snack, &m_topSnack}) {
        if (slot->bar) {
            // Hidden at once: the deletion waits for the event loop.
            slot->bar->hide();
            slot->bar->deleteLater();
        }
        *slot = {};
    }
    m_routes.clear();
}

// A back request belongs to the innermost thing that takes it: an open popup (a drop-down
// list, a menu, a completer) before the sheet or dialog, and that before its route. Escape
// reaches the popup itself, which closes on it; the other back gestures close it here.
bool Navigator::backToPopup(QObject *watched, bool escape)
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup || !isInside(watched, popup))
        return false;
    if (escape)
        return true;
    // A combo box's popup is closed through the box, which then knows it is closed.
    if (auto *box = qobject_cast<QComboBox *>(popup->parentWidget()))
        box->hidePopup();
    else
        popup->close();
    return true;
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_view)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A menu closes as soon as Alt goes down: the Left of that Alt+Left was meant for it.
        if (key->key() == Qt::Key_Alt)
            m_popupAtAlt = QApplication::activePopupWidget() != nullptr;
        // Only Escape with no modifiers and Alt with Left alone count as back.
        const bool backKey = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
        const bool altLeft = key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier;
        if (!(backKey || altLeft))
            return false;
        // For Escape this returns false, so the key goes on to the popup; Alt+Left is consumed
        // once the popup is closed.
        if (backToPopup(watched, backKey))
            return altLeft;
        if (altLeft && m_popupAtAlt)
            return true;
        // Auto-repeat is ignored so that holding Escape does not pop one route after another; keys
        // in windows outside the view pass through.
        if (!key->isAutoRepeat() && isInside(watched, m_view)) {
            requestBack();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt)
            m_popupAtAlt = false;
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::BackButton)
            return false;
        if (backToPopup(watched, false))
            return true;
        if (isInside(watched, m_view)) {
            requestBack();
            return true;
        }
    }
    return false;
}

void afterFirstFrame(QObject *context, std::function<void()> fn)
{
    // A zero timer runs on a later pass of the event loop, and not at all if `context` has been
    // destroyed by then.
    QTimer::singleShot(0, context, std::move(fn));
}

void afterFirstPaint(QWidget *widget, std::function<void()> fn)
{
    class FirstPaint : public QObject {
    public:
        // Parented to the widget, so it is destroyed with the widget even if no qualifying paint
        // ever comes.
        FirstPaint(QWidget *widget, std::function<void()> fn) : QObject(widget), m_widget(widget), m_fn(std::move(fn))
        {
            widget->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // A paint of a window not yet shown is a picture nobody sees (the engine draws its
            // first frame so, before the host shows the window): the frame is the one on screen.
            if (watched == m_widget && event->type() == QEvent::Paint && m_widget->window()->isVisible()) {
                m_widget->removeEventFilter(this);
                // Runs once, deferred to the event loop with the widget as context; the filter is
                // removed first, so later paints do not run it again.
                QTimer::singleShot(0, m_widget, std::move(m_fn));
                deleteLater();
            }
            return false;
        }

    private:
        QWidget *m_widget;
        std::function<void()> m_fn;
    };
    new FirstPaint(widget, std::move(fn));
}

} // namespace tk
