/*
 * Builds the attendance page on OperationsScreen: an error banner, a status card with pill,
 * duration, note field and clock button, and the history list. These sit in a width-capped column
 * inside a scroll area wrapped in a pull-to-refresh area. State lives in the screen's fields
 * (isLoading, errorMessage, isStatusKnown, isClockedIn, inTime, formattedDuration, history,
 * isToggling), and refresh() copies it into the widgets; the loaders change fields and then call
 * refresh. refreshAll starts the status and history loads and passes both tasks to loadTogether.
 * Each load takes a ticket and applies only its newest reply. toggleClock posts the note, applies
 * the reply and then reloads.
 */
#include "view/screens/attendance/attendance_screen.h"

#include "core/route/route_helper.h"
#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/json.h"
#include "tk/navigator.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/refresh_area.h"
#include "tk/widgets/spinners.h"
#include "view/components/custom_card.h"
#include "view/components/custom_text_field.h"
#include "view/components/look.h"
#include "view/components/operations/ops_card_widget.h"
#include "view/components/operations/ops_inputs.h"
#include "view/components/snackbar/top_snack_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QColor kGreen(0x16, 0xA3, 0x4A);
const QColor kRed(0xDC, 0x26, 0x26);
const QColor kRedAccent(0xFF, 0x52, 0x52);
const QColor kOrangeAccent(0xFF, 0xAB, 0x40);
const QColor kLight(0xB0, 0xB0, 0xB0);
// The widest the page content grows, enforced by CentredColumn on wide windows.
constexpr int kPageMaxWidth = 760;

} // namespace

// The pill of the status card: a dot and the state's label on the state's colours.
class AttendancePill : public QWidget {
public:
    enum class State { In, Out, Unknown };
    AttendancePill()
    {
        setObjectName(QStringLiteral("attendancePill"));
        setFont(AppTheme::font(13, QFont::Bold));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Starts as Out until refresh sets the real state.
        setState(State::Out);
    }
    void setState(State state)
    {
        m_state = state;
        // The text depends on the state, so the accessible name and size hint are refreshed with
        // it.
        setAccessibleName(text());
        updateGeometry();
        update();
    }
    State state() const { return m_state; }
    QString text() const
    {
        switch (m_state) {
        case State::In: return tk::tr("Currently Clocked In");
        case State::Out: return tk::tr("Currently Clocked Out");
        case State::Unknown: return tk::tr("Status unknown");
        }
        return {};
    }
    // The width is the text advance plus 46, leaving 30 px before the text for the dot and 12
    // after. For example, a 150 px label gives 196×32.
    QSize sizeHint() const override { return {QFontMetrics(font()).horizontalAdvance(text()) + 46, 32}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor dot, label, fill, border;
        switch (m_state) {
        case State::In:
            dot = kGreen, label = QColor(0x16, 0x65, 0x34), fill = QColor(0xF0, 0xFD, 0xF4), border = QColor(0xBB, 0xF7, 0xD0);
            break;
        case State::Out:
            dot = kRed, label = QColor(0x99, 0x1B, 0x1B), fill = QColor(0xFE, 0xF2, 0xF2), border = QColor(0xFE, 0xCA, 0xCA);
            break;
        case State::Unknown:
            // No colour of a state that is not known.
            dot = QColor(0x77, 0x77, 0x77), label = QColor(0xCC, 0xCC, 0xCC), fill = QColor(0x2A, 0x2A, 0x2A),
            border = QColor(0x44, 0x44, 0x44);
            break;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The dot's left edge is 14 px from the start. In right-to-left layouts it is right − 22,
        // which puts the 8 px dot 14 px in from the right edge.
        const qreal dotX = rtl ? r.right() - 14 - 8 : r.left() + 14;
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(QRectF(dotX, r.center().y() - 4, 8, 8));
        p.setPen(label);
        p.setFont(font());
        // The text area leaves 30 px on the dot's side and 12 on the other, mirrored for
        // right-to-left layouts.
        const QRectF textArea = rtl ? r.adjusted(12, 0, -30, 0) : r.adjusted(30, 0, -12, 0);
        tk::bidi::drawText(p, textArea, Qt::AlignVCenter | QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft), text());
    }

private:
    State m_state = State::Out;
};

// The clock button: green "Clock In Now" or red "Clock Out", a white three-dot spinner while
// a clock request runs, grey while the state is not known.
class AttendanceClockButton : public QAbstractButton {
public:
    AttendanceClockButton()
    {
        setObjectName(QStringLiteral("clockButton"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(50);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(AppTheme::font(16, QFont::Bold));
        m_spinner = new tk::DotsSpinner(Qt::white, 30, 1400, this);
        m_spinner->hide();
    }
    void setState(bool clockedIn, bool busy, bool known)
    {
        m_clockedIn = clockedIn;
        m_busy = busy;
        setText(clockedIn ? tk::tr("Clock Out") : tk::tr("Clock In Now"));
        setAccessibleName(text());
        // Disabled while busy or while the state is unknown. Grey painting tells the unknown case
        // apart from the busy one.
        setEnabled(!busy && known);
        m_spinner->setVisible(busy);
        update();
    }
    bool isBusy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QSize s = m_spinner->sizeHint();
        // Centres the spinner at its size hint on each resize.
        m_spinner->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Enter and Return click only while enabled. Other keys, Space included, go to
        // QAbstractButton.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = m_clockedIn ? kRed : kGreen;
        // Grey only when disabled without being busy, meaning the state is unknown. While busy,
        // the state colour stays at 75 % alpha behind the spinner.
        if (!isEnabled() && !m_busy)
            fill = QColor(0x44, 0x44, 0x44);
        else if (m_busy)
            fill = look::withAlpha(fill, 0.75);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, 10, 10);
        // The hover and press wash appears only when enabled, so nothing reacts while busy or
        // while the state is unknown.
        if (isEnabled() && (isDown() || underMouse())) {
            p.setBrush(look::withAlpha(Qt::white, isDown() ? 0.15 : 0.07));
            p.drawRoundedRect(r, 10, 10);
        }
        if (tk::showsFocusRing(this))
            tk::paintFocusRing(p, rect(), 10, fill);
        // While busy, the spinner child is shown instead of the icon and label.
        if (m_busy)
            return;
        const QColor ink = isEnabled() ? QColor(Qt::white) : QColor(0xAA, 0xAA, 0xAA);
        const QFontMetrics fm(font());
        // The 22 px icon, an 8 px gap and the text are centred as one group. For example, width
        // 300 and a 100 px text give a 130 px group starting at 85, with the label at 115.
        const int w = 22 + 8 + fm.horizontalAdvance(text());
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal left = (width() - w) / 2.0;
        // In right-to-left layouts the icon moves to the group's right end and the label to its
        // left.
        const QRectF icon(rtl ? left + w - 22 : left, (height() - 22) / 2.0, 22, 22);
        tk::icons::paint(p, icon, m_clockedIn ? QStringLiteral("logout") : QStringLiteral("login"), ink);
        p.setPen(ink);
        p.setFont(font());
        const QRectF label(rtl ? left : left + 30, 0, w - 30, height());
        tk::bidi::drawText(p, label, Qt::AlignVCenter | QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft), text());
    }

private:
    tk::DotsSpinner *m_spinner;
    bool m_clockedIn = false;
    bool m_busy = false;
};

namespace {

// The error banner's frame: 0xFF2B1215 with a red-accent border, corners 8.
class BannerFrame : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kRedAccent, 1));
        p.setBrush(QColor(0x2B, 0x12, 0x15));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// A flat gold text button with 10 and 6 padding and a translucent gold focus fill, used for the
// banner's Retry and Logs.
QPushButton *textButton(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(13, QFont::Bold));
    AppStyle::setLook(button, {.text = ColorResources::gold,
                               .box = {.padding = QMargins(10, 6, 10, 6)},
                               .focusFill = QColor(212, 175, 55, 40),
                               .focusRadius = 6});
    return button;
}

// Maps one history record to a card row. The title comes from in_time ("-" by default), one line
// from out_time ("In Progress" by default) and the amount from total_hours. For example,
// total_hours "7.5" gives "7.5 hrs".
ops::Row shiftRow(const ops::Map &shift)
{
    ops::Card card;
    card.icon = QStringLiteral("schedule");
    card.iconColor = ColorResources::gold;
    card.iconFill = QColor(0x22, 0x22, 0x22);
    card.title = tk::tr("In: ") + ops::text(shift, "in_time", QStringLiteral("-"));
    card.titleWeight = QFont::DemiBold;
    card.lines << tk::tr("Out: ") + ops::text(shift, "out_time", tk::tr("In Progress"));
    card.linesColor = kLight;
    card.amount = ops::text(shift, "total_hours", QStringLiteral("0")) + tk::tr(" hrs");
    return ops::Row::ofCard(std::move(card));
}

// A column at most `maxWidth` wide, centred in the width it is given.
class CentredColumn : public QWidget {
public:
    // Reparents inner to itself and places it by hand, without a layout. Inner's width is the
    // given width capped at maxWidth, and its height comes from inner's own layout for that width.
    CentredColumn(QWidget *inner, int maxWidth) : m_inner(inner), m_maxWidth(maxWidth) { inner->setParent(this); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return innerHeight(innerWidth(width)); }
    QSize sizeHint() const override { return {m_maxWidth, heightForWidth(m_maxWidth)}; }
    // 200 px is the narrowest the column asks for, with the height taken at its current width.
    QSize minimumSizeHint() const override { return {200, heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }
    // A LayoutRequest arrives when inner's size hints change. The column then announces its new
    // height hint and places inner again.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place();
        }
        return QWidget::event(e);
    }

private:
    int innerWidth(int width) const { return std::min(width, m_maxWidth); }
    int innerHeight(int width) const
    {
        const QLayout *l = m_inner->layout();
        // Inner must have a layout. A height-for-width layout gives the exact height for the
        // width; any other layout gives its size hint's height.
        return l->hasHeightForWidth() ? l->totalHeightForWidth(width) : l->totalSizeHint().height();
    }
    void place()
    {
        const int w = innerWidth(width());
        // For example, a width of 1000 places inner 760 wide at x 120, and a width of 500 places
        // it full width at x 0.
        m_inner->setGeometry((width() - w) / 2, 0, w, innerHeight(w));
    }

    QWidget *m_inner;
    int m_maxWidth;
};

} // namespace

AttendanceScreen::AttendanceScreen(QWidget *parent)
    : OperationsScreen(QStringLiteral("attendanceScreen"), QStringLiteral("Attendance & Clock-In"), parent)
{
    // Parented to the screen, which keeps it alive for the note field built below.
    noteController = new tk::TextController(this);

    auto *inner = new QWidget;
    inner->setObjectName(QStringLiteral("attendancePage"));
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(0);
    column->addWidget(buildBanner());
    column->addWidget(buildStatusCard());
    column->addSpacing(18);
    column->addWidget(ops::label(QStringLiteral("historyHeading"), tk::tr("Recent Attendance History"), Qt::white, 15,
                                 QFont::Bold));
    column->addSpacing(10);
    m_noHistory = ops::label(QStringLiteral("noHistory"), tk::tr("No attendance records found."), kLight, 13);
    column->addWidget(m_noHistory);
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("attendanceHistory"));
    m_history = new QVBoxLayout(rows);
    m_history->setContentsMargins(0, 0, 0, 0);
    m_history->setSpacing(0);
    column->addWidget(rows);
    column->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("attendanceScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(new CentredColumn(inner, kPageMaxWidth));
    // Pull-to-refresh runs refreshAll and waits on the task it returns.
    m_refresh = new tk::RefreshArea(m_scroll, [this]() -> QCoro::Task<> { return refreshAll(); });
    setContent(m_refresh);

    // refresh runs first so the widgets show the starting field values; refreshAll then starts the
    // first load.
    refresh();
    refreshAll();
}

QWidget *AttendanceScreen::buildBanner()
{
    m_banner = new QWidget;
    m_banner->setObjectName(QStringLiteral("attendanceErrorBanner"));
    auto *outer = new QVBoxLayout(m_banner);
    outer->setContentsMargins(0, 0, 0, 12);
    auto *frame = new BannerFrame;
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(tk::bidi::alongRow(frame, 12, 10, 8, 10));
    row->setSpacing(10);
    row->addWidget(new tk::IconLabel(QStringLiteral("error_outline"), kRedAccent, 20), 0, Qt::AlignTop);
    m_bannerText = ops::label(QStringLiteral("attendanceErrorText"), {}, QColor(0xFC, 0xA5, 0xA5), 12);
    m_bannerText->setWordWrap(true);
    row->addWidget(m_bannerText, 1);
    QPushButton *retry = textButton(QStringLiteral("attendanceRetry"), tk::tr("Retry"));
    // Retry reloads both status and history, not only the failed request.
    connect(retry, &QPushButton::clicked, this, [this] { refreshAll(); });
    m_retry = retry;
    row->addWidget(retry, 0, Qt::AlignVCenter);
    QPushButton *logs = textButton(QStringLiteral("attendanceLogs"), tk::tr("Logs"));
    // Opens the API logs screen, so a failing request can be inspected.
    connect(logs, &QPushButton::clicked, this, [] { tk::nav().push(RouteHelper::apiLogsScreen); });
    row->addWidget(logs, 0, Qt::AlignVCenter);
    outer->addWidget(frame);
    return m_banner;
}

QWidget *AttendanceScreen::buildStatusCard()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(12);
    auto *pill = new AttendancePill;
    m_pill = pill;
    column->addWidget(pill, 0, Qt::AlignHCenter);
    m_duration = ops::label(QStringLiteral("attendanceDuration"), {}, ColorResources::gold, 32, QFont::ExtraBold);
    m_duration->setAlignment(Qt::AlignCenter);
    column->addWidget(m_duration);
    m_since = ops::label(QStringLiteral("attendanceSince"), {}, kLight, 13);
    m_since->setAlignment(Qt::AlignCenter);
    column->addWidget(m_since);
    CustomTextField::Options note;
    note.controller = noteController;
    note.inputAction = InputAction::Done;
    // The field's only text is its hint, which stands in the box until the field is used.
    m_note = ops::textField(QStringLiteral("shiftNoteField"), QStringLiteral("Optional shift note (e.g. Counter Shift)..."),
                            note);
    column->addWidget(m_note);
    m_clock = new AttendanceClockButton;
    connect(m_clock, &QAbstractButton::clicked, this, [this] {
        // Also checked here, on top of the button being disabled, so a click during a toggle or an
        // unknown state starts nothing.
        if (!isToggling && isStatusKnown)
            toggleClock();
    });
    column->addWidget(m_clock);
    auto *card = new CustomCard(body);
    card->setObjectName(QStringLiteral("attendanceStatusCard"));
    return card;
}

void AttendanceScreen::refresh()
{
    showLoader(isLoading);
    // The banner is shown exactly when errorMessage holds a value, and its text is the message or
    // empty.
    m_banner->setVisible(errorMessage.has_value());
    ops::setLabelText(m_bannerText, errorMessage.value_or(QString()));
    // Retry shows only while the status is unknown. An error after a known status, such as a
    // failed history load or toggle, shows the banner without Retry.
    m_retry->setVisible(!isStatusKnown);
    // m_pill is stored as a base pointer. buildStatusCard sets it to an AttendancePill, which
    // makes the cast hold.
    auto *pill = static_cast<AttendancePill *>(m_pill);
    pill->setState(!isStatusKnown ? AttendancePill::State::Unknown
                   : isClockedIn  ? AttendancePill::State::In
                                  : AttendancePill::State::Out);
    // Shown as the status reply gave it, or "00h 00m" when the reply had none.
    ops::setLabelText(m_duration, formattedDuration);
    // No hint to start a shift while it is not known whether one is open.
    ops::setLabelText(m_since, !isStatusKnown ? QString()
                               : isClockedIn  ? tk::tr("Clocked in at: ") + inTime.value_or(QStringLiteral("-"))
                                              : tk::tr("Tap below to start your shift"));
    m_since->setVisible(isStatusKnown);
    m_clock->setState(isClockedIn, isToggling, isStatusKnown);

    m_noHistory->setVisible(history.isEmpty());
    // Existing cards are updated in place by index, missing ones appended and surplus ones removed
    // from the end. For example, 5 cards and 3 records update the first 3 and delete 2.
    const qsizetype shown = m_history->count();
    for (qsizetype i = 0; i < history.size(); ++i) {
        ops::Row row = shiftRow(history[i]);
        if (i < shown)
            static_cast<OpsCardWidget *>(m_history->itemAt(int(i))->widget())->setRow(std::move(row));
        else {
            auto *card = new OpsCardWidget(std::move(row));
            // 6 between the cards: this room and the next card's shadow room above it.
            card->setRoomBelow(6 - CustomCard::shadowRoom().top());
            m_history->addWidget(card);
        }
    }
    while (m_history->count() > history.size()) {
        // Both the layout item and its widget are deleted; taking the item out alone would leave
        // the card alive.
        QLayoutItem *item = m_history->takeAt(m_history->count() - 1);
        delete item->widget();
        delete item;
    }
}

QCoro::Task<> AttendanceScreen::refreshAll()
{
    // Loading is set and the old error cleared before the first refresh, so the banner hides
    // during the reload.
    isLoading = true;
    errorMessage.reset();
    refresh();
    return loadTogether(loadStatus(), loadHistory());
}

QCoro::Task<> AttendanceScreen::loadStatus()
{
    // alive is tested after each await, before any field of the screen is touched.
    const auto alive = guard();
    // The ticket is taken before the request. A reply whose ticket is no longer the newest is
    // dropped, so a slow older reply never overwrites a newer one.
    const int ticket = m_statusTickets.next();
    const ResponseModel result = co_await get(QStringLiteral("attendance/status"));
    if (!alive || !m_statusTickets.isNewest(ticket))
        co_return;
    // Success needs HTTP 200, a body, a success reply and its data. Anything else falls to the
    // HTTP message below; for example, a 200 reply that fails isSuccess gives "Attendance status
    // error (HTTP 200): …".
    if (result.statusCode == 200 && result.hasBody) {
        try {
            const auto document = replyDocument(result);
            const ops::bj::value &reply = document->value();
            if (const ops::bj::value *data = ops::isSuccess(reply) ? ops::dataOf(reply) : nullptr) {
                const ops::Map &status = tk::json::expectObject(*data, "\"data\"");
                const ops::bj::value *in = status.if_contains("is_clocked_in");
                // Only a JSON true counts as clocked in. A missing or non-boolean value reads as
                // out.
                isClockedIn = in && in->is_bool() && in->get_bool();
                const ops::bj::value *since = status.if_contains("in_time");
                // An absent or null in_time gives nullopt, which refresh shows as "-".
                inTime = since && !since->is_null() ? std::optional(tk::json::textForm(*since)) : std::nullopt;
                formattedDuration = ops::text(status, "formatted_duration", QStringLiteral("00h 00m"));
                // Set only on a fully read reply. A parse error or HTTP error leaves it as it was,
                // so a status that was known stays shown alongside the banner.
                isStatusKnown = true;
                refresh();
                co_return;
            }
        } catch (const std::exception &e) {
            errorMessage = tk::tr("Status parse error: ") + QString::fromUtf8(e.what());
            refresh();
            co_return;
        }
    }
    // For example, a 500 reply gives "Attendance status error (HTTP 500): " followed by the
    // reply's failure text or "Something went wrong".
    errorMessage = tk::tr("Attendance status error (HTTP ") + QString::number(result.statusCode) +
                   QStringLiteral("): ") + result.failureText(tk::tr("Something went wrong"));
    refresh();
}

QCoro::Task<> AttendanceScreen::loadHistory()
{
    const auto alive = guard();
    const int ticket = m_historyTickets.next();
    const auto list =
        co_await loadList(QStringLiteral("attendance/history"), {"Attendance history parse error: ", true, true});
    // A null list from a failed load leaves history and the cards as they were.
    if (!alive || !m_historyTickets.isNewest(ticket) || !list)
        co_return;
    history = *list;
    refresh();
}

QCoro::Task<> AttendanceScreen::toggleClock()
{
    const auto alive = guard();
    // isToggling disables the clock button and starts its spinner through the refresh below.
    isToggling = true;
    errorMessage.reset();
    refresh();
    FormBody fields;
    // Sent trimmed, so a note of only spaces goes out empty.
    fields.append({QStringLiteral("note"), noteController->text().trimmed()});
    // A reply that does not name the new state answers the request as it went out: the
    // opposite of this state, whatever the screen shows (or whether it is there) by then.
    const bool wasClockedIn = isClockedIn;
    const ResponseModel result = co_await post(QStringLiteral("attendance/log_time"), fields);
    // The notice is shown even when the screen has closed meanwhile; the state only while it is there.
    QString error;
    bool accepted = false;
    try {
        if (result.statusCode == 200 && result.hasBody) {
            const auto document = replyDocument(result);
            const ops::bj::value &reply = document->value();
            const QString message = reply.is_object() ? ops::text(reply.get_object(), "message") : QString();
            if (!ops::isSuccess(reply)) {
                error = message.isEmpty() ? tk::tr("Could not record attendance.") : message;
            } else {
                const auto data = ops::mapOrNone(ops::dataOf(reply), "\"data\"");
                const ops::bj::value *in = data ? data->if_contains("is_clocked_in") : nullptr;
                // A missing or null is_clocked_in falls back to the flipped state. Any other kind,
                // such as a string, is a parse error caught below.
                if (in && !in->is_null() && !in->is_bool())
                    throw tk::json::ReadError(std::string("\"is_clocked_in\" is ") + tk::json::kindName(*in) +
                                              ", not a boolean");
                // For example, when wasClockedIn is false and the reply names no state, clockedIn
                // becomes true and the "Clocked In" notice follows.
                const bool clockedIn = in && in->is_bool() ? in->get_bool() : !wasClockedIn;
                // Fields are written only while the screen is alive; the notice below is shown
                // either way.
                if (alive) {
                    // The note is cleared only after an accepted toggle, so a failed attempt keeps
                    // what was typed.
                    noteController->clear();
                    isClockedIn = clockedIn;
                    const ops::bj::value *since = data ? data->if_contains("in_time") : nullptr;
                    inTime = since && !since->is_null() ? std::optional(tk::json::textForm(*since)) : std::nullopt;
                    refresh();
                }
                // Green for clocking in and orange for clocking out, with the server's message
                // preferred over the default text.
                if (clockedIn)
                    TopSnackBar::show(tk::tr("Clocked In"),
                                      message.isEmpty() ? tk::tr("You have successfully clocked in.") : message, kGreen);
                else
                    TopSnackBar::show(tk::tr("Clocked Out"),
                                      message.isEmpty() ? tk::tr("You have successfully clocked out.") : message,
                                      kOrangeAccent);
                accepted = true;
            }
        } else {
            error = tk::tr("Clock-in failed (HTTP ") + QString::number(result.statusCode) + QStringLiteral("): ") +
                    result.failureText(tk::tr("Could not record attendance."));
        }
    } catch (const std::exception &e) {
        error = tk::tr("Clock-in exception: ") + QString::fromUtf8(e.what());
    }
    if (accepted) {
        // No error notice follows, even when this refresh fails: its banner tells.
        if (!alive)
            co_return;
        // The reload runs before isToggling drops, so the button stays busy until the new status
        // and history have arrived.
        co_await refreshAll();
        if (!alive)
            co_return;
        isToggling = false;
        refresh();
        co_return;
    }
    // On every failure the error goes to the banner and the button is released, but only while the
    // screen is alive.
    if (alive) {
        errorMessage = error;
        isToggling = false;
        refresh();
    }
    // Every failure path ends in the red notice, whether or not the screen is still open.
    TopSnackBar::show(tk::tr("Attendance Error"), error, kRedAccent);
}
