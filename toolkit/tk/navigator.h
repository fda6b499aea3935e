#pragma once
// Navigation by route name over one host widget, and the overlays that lie above the pages:
// dialogs and bottom sheets (which live on the stack like routes), and the snack bars (a queue
// at the bottom, plus the titled one at the top), which outlive route changes.

#include <QEasingCurve>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <coroutine>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace tk {

using RouteBuilder = std::function<QWidget *(const QVariant &argument)>;
using RouteTable = QHash<QString, RouteBuilder>;

// A widget in a page that wants a say in back requests (Escape, the back mouse button,
// Alt+Left). Returning true means the request was handled and the route stays.
class BackGuard : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual bool onBackRequested() = 0;
};

enum class OverlayKind { Dialog, BottomSheet };

struct SnackBarOptions {
    int stayMs = 5000;
    int entryMs = 300;
    QEasingCurve entryCurve = QEasingCurve::OutCubic;
    bool atTop = false; // the titled snack bar
};

class NavigatorView;

class Navigator : public QObject {
    Q_OBJECT
public:
    static Navigator &instance();

    // The widget the pages and overlays are shown in (created on first use).
    NavigatorView *view();
    void setRoutes(RouteTable routes);
    bool hasRoute(const QString &name) const { return m_routes.contains(name); }

    // Each returns whether it navigated.
    bool push(const QString &name, const QVariant &argument = {});
    bool replace(const QString &name, const QVariant &argument = {});
    bool offAll(const QString &name, const QVariant &argument = {});
    // Replaces the topmost route named `existing` wherever it stands, keeping the routes above
    // it on top; false (and nothing changes) when no route of that name is on the stack.
    bool replaceRoute(const QString &existing, const QString &name, const QVariant &argument = {});
    bool back();
    bool canPop() const { return m_stack.size() > 1; }

    QString current() const;
    QString previous() const;
    QStringList stack() const;
    QWidget *currentPage() const;
    QVariant currentArgument() const;

    // A back request from the user: closes the top overlay, else asks the page's BackGuard,
    // else goes back one route.
    void requestBack();

    // Overlays. The returned id answers isOverlayOpen() and closeOverlay().
    int showOverlay(OverlayKind kind, QWidget *content, bool dismissible = true);
    bool closeOverlay(int id, const QVariant &result = {});
    bool closeTopOverlay(const QVariant &result = {});
    bool isOverlayOpen(int id) const;
    bool isDialogOpen() const;
    bool isBottomSheetOpen() const;
    QWidget *topOverlay() const;
    // The id of the overlay that holds `widget`, or 0.
    int overlayOf(const QWidget *widget) const;
    // Waits until the overlay is closed and gives its result. An overlay closed without one (a
    // tap outside, Escape, a reset, its route going) gives none. The wait ends once, on the
    // next turn of the event loop, so whoever waits finds its own widgets deleted by then when
    // they went with the overlay or the route, and must check its guard before going on.
    QCoro::Task<QVariant> waitForOverlay(int id);

    // Snack bars: queued, shown one at a time for their stay.
    void showSnackBar(QWidget *bar, const SnackBarOptions &options = {});
    QWidget *currentSnackBar() const;
    QWidget *currentTopSnackBar() const;
    int pendingSnackBars() const { return int(m_snackQueue.size()); }
    void dismissSnackBar(QWidget *bar);
    // Everything: pages, overlays, snack bars (tests start from a clean navigator).
    void reset();
    // Places the pages, overlays and snack bars again (an overlay whose content changed size).
    void relayout() { layout(); }

    // Asks every page to rebuild from its state (theme or language changed).
    void rebuildAll() { emit rebuildRequested(); }

signals:
    void routeChanged();
    void rebuildRequested();
    void overlayClosed(int id, const QVariant &result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class NavigatorView;
    struct Route {
        int id;
        QString name;
        QVariant argument;
        QPointer<QWidget> page;
    };
    struct Overlay {
        int id;
        OverlayKind kind;
        QPointer<QWidget> layer;
        QPointer<QWidget> content;
        bool dismissible;
        int depth; // stack size when it opened: shown while that route is on top
    };
    struct SnackBar {
        QPointer<QWidget> bar;
        SnackBarOptions options;
    };
    // A coroutine suspended in waitForOverlay(): resumed once when its overlay closes.
    struct OverlayWaiter {
        int id;
        std::coroutine_handle<> handle;
        QVariant *result; // in the waiting frame, which lives until it is resumed
    };
    struct OverlayEnd;

    Navigator();
    bool knows(const QString &name) const; // warns about a name that is not in the table
    bool backToPopup(QObject *watched, bool escape);
    QWidget *build(const QString &name, const QVariant &argument, int routeId);
    bool place(const QString &name, const QVariant &argument); // builds and shows on top
    void removeRoute(const Route &route);
    void closeOverlaysFrom(int depth);
    void layout();
    void showPage();
    void startNextSnackBar(bool top);
    void placeSnackBar(QWidget *bar, bool top, double progress);

    RouteTable m_routes;
    std::vector<Route> m_stack;
    std::vector<Overlay> m_overlays;
    std::vector<SnackBar> m_snackQueue;
    std::vector<SnackBar> m_topQueue;
    std::vector<OverlayWaiter> m_waiters;
    SnackBar m_snack;
    SnackBar m_topSnack;
    QPointer<NavigatorView> m_view;
    int m_nextRouteId = 1;
    bool m_popupAtAlt = false; // a popup was open when the Alt of the current chord went down
    int m_nextOverlayId = 1;
};

// The root view that holds the pages and overlays.
class NavigatorView : public QWidget {
    Q_OBJECT
public:
    explicit NavigatorView(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;
};

inline Navigator &nav() { return Navigator::instance(); }

// Runs `fn` once the current event has been handled and the page is on screen: the toolkit's
// "after the first frame".
void afterFirstFrame(QObject *context, std::function<void()> fn);

// Runs `fn` once `widget` has been painted on screen for the first time, in the event loop's
// turn after that paint, so the frame it belongs to is drawn before `fn` adds any work; stops
// with `widget`.
void afterFirstPaint(QWidget *widget, std::function<void()> fn);

} // namespace tk
