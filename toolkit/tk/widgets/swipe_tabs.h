#pragma once
// A tab bar over pages that also swipe: choosing a tab animates to its page, swiping to a page
// chooses its tab.

#include <QStringList>
#include <QWidget>

class QTabBar;

namespace tk {

class PageView;

class SwipeTabs : public QWidget {
    Q_OBJECT
public:
    explicit SwipeTabs(QWidget *parent = nullptr);

    void addTab(QWidget *page, const QString &label);
    // Removes and deletes every tab and page (the tabs are rebuilt from new data).
    void clear();
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    void setTabText(int index, const QString &label);
    QTabBar *tabBar() const { return m_bar; }
    PageView *pages() const { return m_pages; }

signals:
    void currentChanged(int index);

private:
    QTabBar *m_bar;
    PageView *m_pages;
};

} // namespace tk
