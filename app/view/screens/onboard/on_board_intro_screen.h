#pragma once
// Three introduction pages a first-time user pages through; the last one marks the onboarding
// done and opens the sign-in screen.

#include <QWidget>

class RoundedButton;
namespace tk {
class PageView;
class PageDots;
} // namespace tk

class OnBoardIntroScreen : public QWidget {
    Q_OBJECT
public:
    explicit OnBoardIntroScreen(QWidget *parent = nullptr);

    int currentPage = 0;
    // The pager's state: current page, page count and "next".
    tk::PageView *pagerKey = nullptr;

private:
    void refresh();
    void onFooterPressed();

    tk::PageDots *m_dots;
    RoundedButton *m_footer;
};
