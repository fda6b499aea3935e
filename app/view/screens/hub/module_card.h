#pragma once
// The hub's module cards and the grid that lays them out by the width it is given.

#include <QAbstractButton>
#include <QLayout>
#include <QList>

namespace tk {
class ElidedLabel;
}

namespace hub {

class Badge;

// A tappable dark panel: icon tile, title and badge at the top; the description (two lines at
// most) and a forward arrow at the bottom.
class ModuleCard : public QAbstractButton {
    Q_OBJECT
public:
    ModuleCard(const QString &icon, const QString &title, const QString &description, const QString &badge,
               const QColor &badgeColor, QWidget *parent = nullptr);

    tk::ElidedLabel *titleLabel() const { return m_title; }
    tk::ElidedLabel *descriptionLabel() const { return m_description; }
    Badge *badge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    tk::ElidedLabel *m_title;
    tk::ElidedLabel *m_description;
    Badge *m_badge;
};

// Cells of a fixed height in as many columns as the width allows: 3 from 1100, 2 from 650,
// else 1; 14 between cells both ways. Takes the height of its rows.
class CardGridLayout : public QLayout {
    Q_OBJECT
public:
    static constexpr int cellHeight = 112;
    static constexpr int gap = 14;
    static int columnsFor(int width);

    explicit CardGridLayout(QWidget *parent = nullptr);
    ~CardGridLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int visibleCount() const;
    QList<QLayoutItem *> m_items;
};

} // namespace hub
