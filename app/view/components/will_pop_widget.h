#pragma once
// The back guard of top-level pages: a back request (Escape, the back mouse button, Alt+Left)
// never closes the page by itself. With a next route the page is replaced by it; with ""
// the exit dialog asks whether to end the application.

#include "tk/navigator.h"

class WillPopWidget : public tk::BackGuard {
    Q_OBJECT
public:
    WillPopWidget(QWidget *child, const QString &nextRoute, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    QString nextRoute() const { return m_nextRoute; }
    bool onBackRequested() override;

private:
    QWidget *m_child;
    QString m_nextRoute;
};
