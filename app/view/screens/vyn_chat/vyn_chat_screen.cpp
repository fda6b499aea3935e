/*
 * The assistant chat screen: a list model of messages painted by a delegate as bubbles, a sideways
 * strip of prompt chips, a thinking row and an input bar. Chips, Return and the send button all
 * call sendMessage, which shows the user's bubble and queues the text. If no send loop is running,
 * it starts sendQueued. That loop posts each queued question with the current threadId, reads the
 * reply through VynChatAnswer::read, appends the assistant's bubble and scrolls down. sizeHint and
 * paint both measure through geometryOf and BubbleText, so rows are drawn exactly as they were
 * sized, and right-to-left rows are mirrored.
 */
#include "view/screens/vyn_chat/vyn_chat_screen.h"

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/url_container.h"
#include "data/services/api_client.h"
#include "tk/bidi.h"
#include "tk/json.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "tk/widgets/curves.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/spinners.h"
#include "view/components/custom_app_bar.h"
#include "view/components/look.h"

#include <QAbstractButton>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <boost/json.hpp>
#include <cmath>
#include <limits>

namespace {

const QColor kGold = ColorResources::gold;
const QColor kChipFill(0x2A, 0x2A, 0x2A);
const QColor kAssistantFill(0x22, 0x22, 0x22);
const QColor kAssistantBorder(0x3A, 0x3A, 0x3A);
const QColor kThinkingText(0xBB, 0xBB, 0xBB);

// Used as the list's side margin, as extra space above the first and below the last row, and as
// the side margin of the chip strip, thinking row and input bar.
constexpr int kListPadding = 15;
constexpr int kRowGap = 6;       // above and below each bubble
constexpr int kUserSideGap = 8;  // on both sides of the user's bubble
constexpr int kBadge = 28;       // the assistant's sparkle circle
constexpr int kBadgeGap = 8;
constexpr int kBubblePadX = 14;
constexpr int kBubblePadY = 10;
constexpr qreal kRadius = 12;
constexpr qreal kTailRadius = 2;

QFont bubbleFont()
{
    return AppTheme::font(14);
}

// A rounded rectangle whose lower corner on the speaker's side (`tailRight`: the right one) is
// nearly square.
QPainterPath bubblePath(const QRectF &r, bool tailRight)
{
    // The speaker-side lower corner gets kTailRadius (2) and every other corner kRadius (12); with
    // tailRight true that is the bottom-right corner.
    const qreal bl = tailRight ? kRadius : kTailRadius;
    const qreal br = tailRight ? kTailRadius : kRadius;
    QPainterPath path;
    // The outline runs clockwise from the top edge, and each arc sweeps −90° (clockwise in Qt's
    // angles) through one corner.
    path.moveTo(r.left() + kRadius, r.top());
    path.lineTo(r.right() - kRadius, r.top());
    path.arcTo(QRectF(r.right() - 2 * kRadius, r.top(), 2 * kRadius, 2 * kRadius), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + kRadius);
    path.arcTo(QRectF(r.left(), r.top(), 2 * kRadius, 2 * kRadius), 180, -90);
    path.closeSubpath();
    return path;
}

// The text of a bubble laid out in lines no wider than `width`; line breaks of the text are
// kept. Sizing and painting use the same layout, so what was measured is what is drawn. The
// text reads in its own direction; its lines start at the side the row starts at (`direction`).
class BubbleText {
public:
    // QTextLayout lays out a single paragraph and would not break at '\n', so each newline is
    // turned into QChar::LineSeparator, which forces a line break.
    BubbleText(const QString &text, const QFont &font, qreal width, Qt::LayoutDirection direction)
        : m_layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font)
    {
        QTextOption option;
        // Breaking anywhere as a fallback keeps a long unbroken word within the width instead of
        // overflowing the bubble.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(tk::bidi::directionOf(text));
        // AlignAbsolute makes AlignLeft mean the physical left, so every line starts at x 0
        // whatever the text's direction; the right-to-left step below places the lines itself.
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(width);
            // Each line is stacked under the previous one, so m_size's height is always the
            // running total.
            line.setPosition(QPointF(0, m_size.height()));
            m_size.setHeight(m_size.height() + line.height());
            // The width follows the widest natural line, not the wrap width, so a short message
            // gets a narrow bubble.
            m_size.setWidth(std::max(m_size.width(), line.naturalTextWidth()));
        }
        m_layout.endLayout();
        m_size.setWidth(std::min(std::ceil(m_size.width()), width));
        m_size.setHeight(std::ceil(m_size.height()));
        if (direction == Qt::RightToLeft) {
            for (int i = 0; i < m_layout.lineCount(); ++i) {
                QTextLine line = m_layout.lineAt(i);
                line.setPosition(QPointF(std::max<qreal>(0, m_size.width() - line.naturalTextWidth()), line.y()));
            }
        }
    }
    QSizeF size() const { return m_size; }
    // The caller sets the pen and font first; draw only places the stored layout at `at`.
    void draw(QPainter &p, const QPointF &at) { m_layout.draw(&p, at); }

private:
    QTextLayout m_layout;
    QSizeF m_size;
};

// Where the parts of one row lie, for a row `width` wide starting at x 0.
struct BubbleGeometry {
    QRectF bubble;
    QRectF badge; // empty for the user's bubbles
    qreal textWidth = 0;
};

// Right to left the row is mirrored: the user's bubble at the left end, the assistant's at the
// right end after its badge.
BubbleGeometry geometryOf(const QString &text, bool isUser, int width, const QFont &font, qreal top,
                          Qt::LayoutDirection direction)
{
    BubbleGeometry g;
    // For a 400 px row, a user bubble has 400 − 30 − 16 = 354 free and a text width of 326; an
    // assistant bubble has 400 − 30 − 28 − 8 = 334 free and a text width of 306.
    const qreal free = isUser ? width - 2 * kListPadding - 2 * kUserSideGap
                              : width - 2 * kListPadding - kBadge - kBadgeGap;
    // The 40 px floor keeps very narrow rows from laying text out at zero or negative width.
    g.textWidth = std::max<qreal>(40, free - 2 * kBubblePadX);
    const QSizeF t = BubbleText(text, font, g.textWidth, direction).size();
    // An empty text still gets one line's height, so the smallest bubble is one font line plus 20.
    const QSizeF bubble(t.width() + 2 * kBubblePadX, std::max<qreal>(t.height(), QFontMetricsF(font).height()) + 2 * kBubblePadY);
    if (isUser) {
        // The user's bubble ends 23 px (15 + 8) from the row's right end and grows leftwards.
        g.bubble = QRectF(QPointF(width - kListPadding - kUserSideGap - bubble.width(), top), bubble);
    } else {
        // The badge and the assistant's bubble share the same top.
        g.badge = QRectF(kListPadding, top, kBadge, kBadge);
        g.bubble = QRectF(QPointF(kListPadding + kBadge + kBadgeGap, top), bubble);
    }
    if (direction == Qt::RightToLeft) {
        // A rectangle's right edge becomes its distance from the left end, so a gap on the right
        // becomes the same gap on the left.
        const auto mirrored = [width](const QRectF &r) { return QRectF(width - r.right(), r.top(), r.width(), r.height()); };
        g.bubble = mirrored(g.bubble);
        // The user's geometry keeps a default, empty badge, which is not mirrored or drawn.
        if (!g.badge.isEmpty())
            g.badge = mirrored(g.badge);
    }
    return g;
}

// Paints the bubbles of the message list: the user's at the right end in gold, the
// assistant's at the left end after the sparkle badge (the other way round right to left).
class BubbleDelegate : public QStyledItemDelegate {
public:
    explicit BubbleDelegate(QListView *view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const BubbleGeometry g = geometryOf(index.data(Qt::DisplayRole).toString(),
                                            index.data(ChatMessagesModel::IsUserRole).toBool(), rowWidth(),
                                            bubbleFont(), 0, m_view->layoutDirection());
        const qreal content = std::max(g.bubble.height(), g.badge.height());
        return {rowWidth(), int(std::ceil(content)) + 2 * kRowGap + edgePadding(index)};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        const bool isUser = index.data(ChatMessagesModel::IsUserRole).toBool();
        const QFont font = bubbleFont();
        // This matches edgePadding: the first row draws kListPadding lower, while the last row's
        // extra padding is left empty below its bubble.
        const qreal top = option.rect.top() + kRowGap + (index.row() == 0 ? kListPadding : 0);
        BubbleGeometry g = geometryOf(text, isUser, option.rect.width(), font, top, option.direction);
        // geometryOf works from x 0, so both rectangles are shifted to the row's real left edge.
        g.bubble.translate(option.rect.left(), 0);
        g.badge.translate(option.rect.left(), 0);

        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        if (!isUser) {
            p->setPen(Qt::NoPen);
            p->setBrush(kGold);
            p->drawEllipse(g.badge);
            // A 6 px inset inside the 28 px circle leaves a 16 px icon.
            tk::icons::paint(*p, g.badge.adjusted(6, 6, -6, -6), QStringLiteral("auto_awesome"), Qt::black);
        }
        const QPainterPath path =
            bubblePath(g.bubble.adjusted(0.5, 0.5, -0.5, -0.5), isUser == (option.direction == Qt::LeftToRight));
        p->setPen(isUser ? QPen(Qt::NoPen) : QPen(kAssistantBorder, 1));
        p->setBrush(isUser ? kGold : kAssistantFill);
        p->drawPath(path);
        p->setPen(isUser ? QColor(Qt::black) : QColor(Qt::white));
        p->setFont(font);
        // The text is drawn with the width and direction it was measured with, so it wraps exactly
        // as the size allowed.
        BubbleText(text, font, g.textWidth, option.direction).draw(*p, g.bubble.topLeft() + QPointF(kBubblePadX, kBubblePadY));
        // The message the keyboard is on: the ring around its bubble.
        if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange))
            tk::paintFocusRing(*p, g.bubble.adjusted(-4, -4, 4, 4), 16);
        p->restore();
    }

private:
    int rowWidth() const { return m_view->viewport()->width(); }
    // The list's padding lies above the first bubble and below the last.
    static int edgePadding(const QModelIndex &index)
    {
        // This depends on the current row count, which is why append refreshes the row that used
        // to be last.
        const int last = index.model()->rowCount() - 1;
        return (index.row() == 0 ? kListPadding : 0) + (index.row() == last ? kListPadding : 0);
    }

    QListView *m_view;
};

// A painted button of the chat that Enter presses like Space, and that lights up under the
// pointer.
class TapButton : public QAbstractButton {
public:
    explicit TapButton(QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // Space is still handled by the base class; Return and Enter click as well.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            click();
        else
            QAbstractButton::keyPressEvent(e);
    }
    // Repainting on enter and leave lets paintEvent pick up the new underMouse() state.
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
};

// A ready-made prompt: small gold text on a dark pill with a faint gold border.
class PromptChip : public TapButton {
public:
    explicit PromptChip(const QString &prompt, QWidget *parent = nullptr) : TapButton(parent)
    {
        setText(prompt);
        setAccessibleName(prompt);
        setFont(AppTheme::font(12, QFont::Medium));
    }
    // 14 px of padding on each side of the text, at a fixed 32 px height.
    QSize sizeHint() const override { return {QFontMetrics(font()).horizontalAdvance(text()) + 28, 32}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(look::withAlpha(kGold, 0.35), 1));
        // The fill is lightened 30% while pressed and 15% under the pointer.
        p.setBrush(isDown() ? kChipFill.lighter(130) : underMouse() ? kChipFill.lighter(115) : kChipFill);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        if (tk::showsFocusRing(this))
            tk::paintFocusRing(p, rect(), height() / 2.0);
        p.setPen(kGold);
        tk::bidi::drawText(p, rect(), Qt::AlignCenter, text());
    }
};

// The send button: a gold circle with a black send icon.
class SendButton : public TapButton {
public:
    explicit SendButton(QWidget *parent = nullptr) : TapButton(parent) { setFixedSize(48, 48); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? kGold.darker(115) : underMouse() ? kGold.lighter(110) : kGold);
        p.drawEllipse(r);
        if (tk::showsFocusRing(this))
            tk::paintFocusRing(p, r, r.width() / 2, kGold);
        // A 13 px inset inside the 46 px circle leaves a 20 px icon.
        tk::icons::paint(p, r.adjusted(13, 13, -13, -13), QStringLiteral("send"), Qt::black);
    }
};

// The prompt chips' row: one line that scrolls sideways, also under an ordinary mouse wheel.
class PromptStrip : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent *e) override
    {
        const QPoint delta = e->angleDelta();
        QScrollBar *bar = horizontalScrollBar();
        // The dominant axis wins, so an ordinary vertical wheel scrolls the strip sideways;
        // halving makes one 120-unit notch move 60 px.
        const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        const int before = bar->value();
        bar->setValue(bar->value() - step / 2);
        // The event is accepted only if the bar moved, so a wheel turn at either end is left for
        // the parent widget.
        e->setAccepted(bar->value() != before);
    }
};

// Kept as the untranslated key, so sendQueued can recognise it by comparison and translate it at
// display time.
const QString kReplyMissing = tk::trKey("Response generated.");

} // namespace

QVariant ChatMessagesModel::data(const QModelIndex &index, int role) const
{
    // Invalid or out-of-range indexes give an empty QVariant.
    if (!index.isValid() || index.row() >= m_messages.size())
        return {};
    const ChatMessage &m = m_messages.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    // Screen readers get the same text the bubble shows.
    case Qt::AccessibleTextRole:
        return m.text;
    case IsUserRole:
        return m.isUser;
    default:
        return {};
    }
}

void ChatMessagesModel::append(const ChatMessage &message)
{
    // The new row's number is the old size.
    const int row = int(m_messages.size());
    beginInsertRows({}, row, row);
    m_messages.append(message);
    endInsertRows();
    // The bubble that was last loses the list's bottom padding.
    if (row > 0)
        emit dataChanged(index(row - 1), index(row - 1));
}

VynChatAnswer VynChatAnswer::read(const ResponseModel &response)
{
    VynChatAnswer answer;
    // Any status other than 200 yields no reply and no error, so the apology is shown and nothing
    // is logged.
    if (response.statusCode != 200)
        return answer;
    // Anything thrown while reading, by the helpers or below, is turned into `error` by the catch.
    try {
        const auto document = replyDocument(response);
        const boost::json::object &reply = tk::json::expectObject(document->value(), "the reply");
        const boost::json::value *success = reply.if_contains("success");
        // A missing, non-boolean or false "success" also gives the silent apology.
        if (!success || !success->is_bool() || !success->as_bool())
            return answer;
        if (const boost::json::value *thread = reply.if_contains("thread_id"); thread && !thread->is_null()) {
            // Signed values, and unsigned values that fit qint64, are accepted; any other kind
            // throws.
            if (thread->is_int64())
                answer.threadId = thread->as_int64();
            else if (thread->is_uint64() && thread->as_uint64() <= uint64_t(std::numeric_limits<qint64>::max()))
                answer.threadId = qint64(thread->as_uint64());
            else
                throw tk::json::ReadError(std::string("\"thread_id\" is ") + tk::json::kindName(*thread) +
                                          ", expected an integer");
        }
        const boost::json::value *text = reply.if_contains("reply");
        // A missing or null "reply" gives the key text, which is translated later.
        if (!text || text->is_null())
            answer.reply = kReplyMissing;
        else if (text->is_string())
            answer.reply = tk::json::toQString(text->as_string());
        else
            throw tk::json::ReadError(std::string("\"reply\" is ") + tk::json::kindName(*text) + ", expected a text");
    } catch (const std::exception &e) {
        // Only the reply is dropped, so a thread id read before the failure is still adopted by
        // the caller.
        answer.reply.reset();
        answer.error = QString::fromUtf8(e.what());
    }
    return answer;
}

QString VynChatScreen::greeting()
{
    // Returns the key; callers pass it through tk::tr when they show it.
    return tk::trKey("Hello! I am your VYN Workspace AI Copilot. Ask me anything about your sales, stock, "
                     "invoices, or business analytics!");
}

QString VynChatScreen::apology()
{
    return tk::trKey("Sorry, I encountered an issue processing your request. Please try again.");
}

VynChatScreen::VynChatScreen(QWidget *parent)
    : QWidget(parent), apiClient(tk::registry().find<ApiClient>()), inputController(new tk::TextController(this)),
      messages(new ChatMessagesModel(this)),
      quickPrompts{tk::trKey("Today's sales summary"), tk::trKey("Check low stock items"),
                   tk::trKey("Which invoices are overdue?"), tk::trKey("Cash collected today")}
{
    setObjectName(QStringLiteral("vynChatScreen"));
    // The greeting is the first row, on the assistant's side, translated once at construction.
    messages->append({tk::tr(greeting()), false});

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CustomAppBar(QStringLiteral("VYN AI Copilot")));

    // The prompt chips, in one row that scrolls sideways when the window is narrow.
    auto *chips = new PromptStrip;
    chips->setObjectName(QStringLiteral("vynPromptStrip"));
    chips->setFixedHeight(48);
    chips->setFrameShape(QFrame::NoFrame);
    chips->setWidgetResizable(true);
    chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both bars are hidden; PromptStrip's wheel handler moves the horizontal one, and keyboard
    // focus does the same.
    chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *chipRow = new QWidget;
    auto *chipLayout = new QHBoxLayout(chipRow);
    chipLayout->setContentsMargins(kListPadding, 8, kListPadding, 8);
    chipLayout->setSpacing(8);
    QList<QWidget *> focusOrder;
    for (int i = 0; i < quickPrompts.size(); ++i) {
        // A chip asks in the words it shows, in the current language.
        auto *chip = new PromptChip(tk::tr(quickPrompts.at(i)));
        chip->setObjectName(QStringLiteral("vynPromptChip%1").arg(i));
        // Each chip captures its translated text when the chip is created, and that text is what
        // it sends.
        connect(chip, &QAbstractButton::clicked, this, [this, prompt = chip->text()] { sendMessage(prompt); });
        chipLayout->addWidget(chip);
        focusOrder << chip;
    }
    // The stretch keeps the chips at the start when the row is wider than they need.
    chipLayout->addStretch(1);
    chips->setWidget(chipRow);
    column->addWidget(chips);

    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("vynMessageList"));
    m_list->setModel(messages);
    m_list->setItemDelegate(new BubbleDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Adjust lays items out again on resize, so bubbles re-wrap at the new viewport width.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(false);
    m_list->verticalScrollBar()->setSingleStep(24);
    column->addWidget(m_list, 1);
    focusOrder << m_list;

    m_thinkingRow = new QWidget;
    m_thinkingRow->setObjectName(QStringLiteral("vynThinkingRow"));
    auto *thinking = new QHBoxLayout(m_thinkingRow);
    thinking->setContentsMargins(kListPadding, 4, kListPadding, 8);
    thinking->setSpacing(8);
    thinking->addWidget(new tk::DotsSpinner(kGold, 22));
    m_thinkingLabel = new QLabel;
    m_thinkingLabel->setObjectName(QStringLiteral("vynThinkingLabel"));
    m_thinkingLabel->setTextFormat(Qt::PlainText);
    look::setTextStyle(m_thinkingLabel, kThinkingText, 12);
    thinking->addWidget(m_thinkingLabel);
    thinking->addStretch(1);
    // Hidden until a question is waiting; refresh sets its visibility.
    m_thinkingRow->hide();
    column->addWidget(m_thinkingRow);

    // The input bar: the question field and the send button.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("vynInputBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(kListPadding, 10, kListPadding, 14);
    barLayout->setSpacing(8);
    m_input = new QLineEdit;
    m_input->setObjectName(QStringLiteral("vynInputField"));
    m_input->setFixedHeight(48);
    m_input->setFont(AppTheme::font(14));
    // A pill: its border turns a soft gold while it has the focus.
    AppStyle::setLook(m_input, {.box = {.fill = QColor(0x2A, 0x2A, 0x2A),
                                        .border = QColor(0x2A, 0x2A, 0x2A),
                                        .borderWidth = 1,
                                        .radius = 24,
                                        .padding = QMargins(18, 0, 18, 0)},
                                .focusBorder = look::withAlpha(kGold, 0.6)});
    look::setInputTextColor(m_input, Qt::white);
    tk::bindText(m_input, inputController);
    connect(m_input, &QLineEdit::returnPressed, this, [this] { sendMessage(m_input->text()); });
    barLayout->addWidget(m_input, 1);
    auto *send = new SendButton;
    send->setObjectName(QStringLiteral("vynSendButton"));
    connect(send, &QAbstractButton::clicked, this, [this] { sendMessage(inputController->text()); });
    barLayout->addWidget(send);
    column->addWidget(bar);
    focusOrder << m_input << send;
    // Keyboard order is chips, then list, then input field, then send button.
    for (int i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder.at(i - 1), focusOrder.at(i));

    // Animating the scroll bar's value property makes jumps to the end glide.
    m_scroll = new QPropertyAnimation(m_list->verticalScrollBar(), "value", this);
    m_scroll->setDuration(300);
    m_scroll->setEasingCurve(tk::curves::easeOut());

    // Every visible text is set through tk::tr inside this AppTheme::follow callback.
    AppTheme::follow(this, [this, send] {
        m_input->setPlaceholderText(tk::tr("Ask VYN Copilot anything..."));
        m_input->setAccessibleName(tk::tr("Ask VYN Copilot anything..."));
        send->setAccessibleName(tk::tr("Send"));
        send->setToolTip(tk::tr("Send"));
        m_thinkingLabel->setText(tk::tr("VYN is thinking..."));
        m_thinkingLabel->setAccessibleName(m_thinkingLabel->text());
        m_list->setAccessibleName(tk::tr("VYN AI Copilot"));
    });
    // Focus is given only after the first frame, once the window is showing.
    tk::afterFirstFrame(this, [this] { m_input->setFocus(Qt::OtherFocusReason); });
}

VynChatScreen::~VynChatScreen() = default;

// The text is taken by value so the coroutine frame owns it across co_await.
QCoro::Task<> VynChatScreen::sendMessage(QString text)
{
    if (text.trimmed().isEmpty())
        co_return;
    // The user's bubble and the thinking row appear before any request, and the field is cleared
    // at once.
    messages->append({text, true});
    isThinking = true;
    refresh();
    inputController->clear();
    scrollToBottom();
    // The queue's front is the question in flight; it is popped only after its response, so
    // pendingQuestions counts it.
    m_queue.push_back(text);
    // The running loop will reach this text after the ones before it.
    if (m_sending)
        co_return; // the question on its way sends this one after it
    co_await sendQueued();
}

QCoro::Task<> VynChatScreen::sendQueued()
{
    // The screen may be destroyed while a request is awaited; alive becomes null then and is
    // checked after each co_await.
    const QPointer<VynChatScreen> alive(this);
    m_sending = true;
    while (!m_queue.empty()) {
        // Each question goes with the thread the answer before it gave.
        const FormBody body{{QStringLiteral("prompt"), m_queue.front()},
                            {QStringLiteral("thread_id"), threadId < 1 ? QStringLiteral("0") : QString::number(threadId)},
                            {QStringLiteral("context_type"), QStringLiteral("global")}};
        ResponseModel response;
        // Without a client, the default-constructed response is read like any other.
        if (QPointer<ApiClient> api = apiClient)
            response = co_await api->request(UrlContainer::baseUrl() + QStringLiteral("vyn/chat"), QStringLiteral("post"),
                                             body, {.passHeader = true}, documentReader());
        // Returns without touching members, since they are gone.
        if (!alive)
            co_return;
        m_queue.pop_front();
        const VynChatAnswer answer = VynChatAnswer::read(response);
        if (!answer.error.isEmpty())
            qDebug().noquote() << QStringLiteral("VYN chat response error: ") + answer.error;
        // A thread is adopted only when the answer names one; otherwise the earlier thread stays.
        if (answer.threadId)
            threadId = *answer.threadId;
        // The row stays visible while later questions are still queued.
        isThinking = !m_queue.empty();
        // The texts of the client's own are shown in the current language.
        const QString reply = !answer.reply                 ? tk::tr(apology())
                              : *answer.reply == kReplyMissing ? tk::tr(kReplyMissing)
                                                               : *answer.reply;
        messages->append({reply, false});
        refresh();
        scrollToBottom();
    }
    // Reached only once the queue is empty, so the next sendMessage starts a new loop.
    m_sending = false;
}

void VynChatScreen::scrollToBottom()
{
    // Waiting for the next frame lets the new row reach the view before the end is measured.
    tk::afterFirstFrame(this, [this] {
        // A hidden list is not scrolled.
        if (!m_list->isVisible())
            return;
        // The new bubble and the thinking row are laid out before the end is measured.
        if (layout())
            layout()->activate();
        // Forcing the item layout makes the scroll bar's maximum include the new row.
        m_list->doItemsLayout();
        QScrollBar *bar = m_list->verticalScrollBar();
        // Stopping and restarting from the current value means quick successive appends end at the
        // latest maximum.
        m_scroll->stop();
        m_scroll->setStartValue(bar->value());
        m_scroll->setEndValue(bar->maximum());
        m_scroll->start();
    });
}

void VynChatScreen::refresh()
{
    // Only the thinking row's visibility follows the screen's state.
    m_thinkingRow->setVisible(isThinking);
}
