#include "tk/widgets/swipe_tabs.h"

#include "tk/widgets/page_view.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace tk {

SwipeTabs::SwipeTabs(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("swipeTabs"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new QTabBar(this);
    m_bar->setObjectName(QStringLiteral("swipeTabBar"));
    m_bar->setExpanding(true);
    m_bar->setDrawBase(false);
    m_bar->setDocumentMode(true);
    m_pages = new PageView(this);
    m_pages->setAnimation(300, QEasingCurve::OutCubic);
    layout->addWidget(m_bar);
    layout->addWidget(m_pages, 1);

    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != m_pages->currentPage())
            m_pages->animateToPage(index);
        emit currentChanged(index);
    });
    connect(m_pages, &PageView::pageChanged, this, [this](int index) {
        if (index != m_bar->currentIndex())
            m_bar->setCurrentIndex(index);
    });
}

void SwipeTabs::addTab(QWidget *page, const QString &label)
{
    m_pages->addPage(page);
    const QSignalBlocker block(m_bar); // the first tab must not animate the pager
    m_bar->addTab(label);
    m_bar->setTabToolTip(m_bar->count() - 1, QString());
    // A hidden tab bar does not tell the layout that its height changed: tabs added to a bar
    // that was emptied while hidden would otherwise leave it at the empty bar's height of 0.
    m_bar->updateGeometry();
}

void SwipeTabs::clear()
{
    {
        const QSignalBlocker block(m_bar);
        while (m_bar->count())
            m_bar->removeTab(0);
    }
    m_pages->clearPages();
}

int SwipeTabs::count() const
{
    return m_bar->count();
}

int SwipeTabs::currentIndex() const
{
    return m_bar->currentIndex();
}

void SwipeTabs::setCurrentIndex(int index)
{
    m_bar->setCurrentIndex(index);
}

void SwipeTabs::setTabText(int index, const QString &label)
{
    m_bar->setTabText(index, label);
}

} // namespace tk
