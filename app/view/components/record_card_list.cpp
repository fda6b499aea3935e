/*
 * Shows record cards as a scrolling list and as a single widget, both painted by
 * RecordCardPainter. RecordCardModel builds each row's PreparedCard from the cardOf callback when
 * that row is first asked for, either by size hint, paint or data. After painting, it keeps
 * laid-out texts for at most laidOutRows rows and drops the layout of the oldest one. The delegate
 * holds the pressed row: a press sets it, and a mouse release or model reset clears it. A click,
 * Return, Enter or Space emits opened with the card's id, and nothing is emitted when the id is
 * empty.
 */
#include "view/components/record_card_list.h"

#include "tk/widgets/accessible.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

class RecordCardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *model = static_cast<const RecordCardModel *>(index.model());
        RecordCardPainter::State state;
        state.hovered = option.state & QStyle::State_MouseOver;
        // Focus is drawn only while the view itself has keyboard focus, not just because this row
        // is the current one.
        state.focused = (option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus();
        state.pressed = m_pressedRow == index.row();
        state.windowWidth = option.widget ? option.widget->window()->width() : 0;
        model->paint(*painter, index.row(), cardBox(option.rect), state, option.direction);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *model = static_cast<const RecordCardModel *>(index.model());
        // The row is one gap taller than its card; cardBox takes that gap back off the bottom.
        return {option.rect.width(), model->prepared(index.row()).height() + RecordCardList::cardGap};
    }

    static QRectF cardBox(const QRect &item)
    {
        // Insets the item by edgeMargin on both sides and removes cardGap at the bottom, so the
        // gap stays empty below each card.
        return QRectF(item.adjusted(RecordCardList::edgeMargin, 0, -RecordCardList::edgeMargin,
                                    -RecordCardList::cardGap));
    }

    int m_pressedRow = -1;
};

// A card on its own, as a button named by its texts that opens its record, as its click does.
class RecordCardAccessible : public QAccessibleWidget {
public:
    explicit RecordCardAccessible(RecordCardWidget *card) : QAccessibleWidget(card, QAccessible::Button) {}

    RecordCardWidget *card() const { return static_cast<RecordCardWidget *>(object()); }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // The press action is offered only for a card with an id, because open() does nothing
        // without one.
        if (!card()->card().id.isEmpty())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            card()->open();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *recordCardFactory(const QString &, QObject *object)
{
    auto *card = qobject_cast<RecordCardWidget *>(object);
    // Returning null for any other object leaves its accessible interface to the other factories.
    return card ? new RecordCardAccessible(card) : nullptr;
}

} // namespace

void RecordCardModel::setCards(int count, CardOf cardOf)
{
    beginResetModel();
    // A negative count becomes 0. Without cardOf, no cards are stored, so every row gets the empty
    // card from prepared().
    m_count = std::max(0, count);
    m_cardOf = std::move(cardOf);
    m_cards.reset(m_cardOf ? std::size_t(m_count) : 0);
    // The laid-out rows refer to the old cards, so the list is emptied along with them.
    m_laidOut.clear();
    endResetModel();
}

const PreparedCard &RecordCardModel::prepared(int row) const
{
    if (row < 0 || std::size_t(row) >= m_cards.size()) {
        // Rows outside the store share this one empty card, which has height 0 and no texts.
        static const PreparedCard none;
        return none;
    }
    // Builds the row's card through cardOf only when the store has none for that row yet; later
    // calls reuse the stored card.
    return m_cards.at(std::size_t(row), [&] { return PreparedCard(m_cardOf(row)); });
}

void RecordCardModel::paint(QPainter &painter, int row, const QRectF &box, RecordCardPainter::State state,
                            Qt::LayoutDirection direction) const
{
    const PreparedCard &card = prepared(row);
    const bool wasLaidOut = card.isLaidOut();
    RecordCardPainter::paint(painter, box, card, state, direction);
    // Only a paint that has just laid the card out adds the row, so rows painted again keep their
    // place in the order. Out-of-range rows painted the shared empty card and are not tracked.
    if (wasLaidOut || row < 0 || std::size_t(row) >= m_cards.size())
        return;
    m_laidOut.push_back(row);
    // For example, if laidOutRows were 3 and rows 0, 1 and 2 were tracked, laying out row 3 drops
    // row 0's layout. That row keeps its height and texts, and its next paint lays them out again.
    if (m_laidOut.size() > laidOutRows) {
        if (const PreparedCard *oldest = m_cards.find(std::size_t(m_laidOut.front())))
            oldest->dropLayout();
        m_laidOut.pop_front();
    }
}

int RecordCardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant RecordCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Display and accessible text are both the card's joined texts, so what is read matches
        // what is painted.
        return prepared(index.row()).accessibleText();
    case IdRole:
        return card(index.row()).id;
    default:
        return {};
    }
}

RecordCardList::RecordCardList(QWidget *parent) : QListView(parent), m_model(new RecordCardModel(this))
{
    setObjectName(QStringLiteral("recordCardList"));
    setModel(m_model);
    setItemDelegate(new RecordCardDelegate(this));
    // The view takes one row's size for every row, so a long list does not build every card just
    // to measure it.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // The first card stands 15 below the top; every card brings its own gap below it.
    setViewportMargins(0, edgeMargin, 0, edgeMargin - cardGap);
    verticalScrollBar()->setSingleStep(40);

    connect(this, &QAbstractItemView::clicked, this, &RecordCardList::open);
    connect(this, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) {
        static_cast<RecordCardDelegate *>(itemDelegate())->m_pressedRow = index.row();
        viewport()->update(visualRect(index));
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // After a reset, the row number may point at a different card, so the press mark is
        // cleared.
        static_cast<RecordCardDelegate *>(itemDelegate())->m_pressedRow = -1;
    });
    adoptAccessibleRows(this);
}

bool RecordCardList::rowActivates(const QModelIndex &index) const
{
    // A row counts as activatable only when its card has an id.
    return !m_model->data(index, RecordCardModel::IdRole).toString().isEmpty();
}

QRect RecordCardList::cardRect(int row) const
{
    return RecordCardDelegate::cardBox(visualRect(m_model->index(row))).toAlignedRect();
}

void RecordCardList::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first, so it can still emit clicked before the pressed mark is cleared
    // and the row repainted.
    QListView::mouseReleaseEvent(event);
    auto *delegate = static_cast<RecordCardDelegate *>(itemDelegate());
    if (delegate->m_pressedRow >= 0) {
        viewport()->update(visualRect(m_model->index(delegate->m_pressedRow)));
        delegate->m_pressedRow = -1;
    }
}

void RecordCardList::open(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QString id = m_model->data(index, RecordCardModel::IdRole).toString();
    if (!id.isEmpty())
        emit opened(id);
}

void RecordCardList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // With no current row, the key goes on to QListView.
        if (currentIndex().isValid()) {
            open(currentIndex());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

RecordCardWidget::RecordCardWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recordCard"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tk::adoptAccessible<RecordCardAccessible>(this, recordCardFactory);
}

void RecordCardWidget::setCard(RecordCard card)
{
    m_card = PreparedCard(std::move(card));
    setAccessibleName(m_card.accessibleText());
    updateGeometry();
    update();
}

QSize RecordCardWidget::sizeHint() const
{
    return {300, m_card.height()};
}

QSize RecordCardWidget::minimumSizeHint() const
{
    return {0, m_card.height()};
}

void RecordCardWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    RecordCardPainter::State state;
    state.hovered = underMouse();
    state.pressed = m_pressed;
    state.focused = hasFocus();
    state.windowWidth = window()->width();
    RecordCardPainter::paint(painter, QRectF(rect()), m_card, state, layoutDirection());
}

void RecordCardWidget::mousePressEvent(QMouseEvent *event)
{
    // Only the left button presses the card; other buttons go to QWidget.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void RecordCardWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A release with no left press before it goes to the base handler.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    // Releasing outside the card cancels the press: it is repainted unpressed but not opened.
    if (rect().contains(event->position().toPoint()))
        open();
}

void RecordCardWidget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // These keys are accepted even when the card has no id, and in that case open() emits
        // nothing.
        open();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void RecordCardWidget::open()
{
    if (!m_card.card().id.isEmpty())
        emit opened(m_card.card().id);
}
