#pragma once
// Shift attendance: whether the signed-in person is clocked in and for how long (as the server
// says), the one button that clocks in or out with an optional note, and the recent shifts.
// Failures show in a banner with a way to the diagnostics log; clock results in the titled
// notice at the top of the window. The button works only while the state is known: the same
// request clocks in and out, so a press on an unknown state could end a shift by mistake.

#include "view/components/operations/operations_screen.h"
#include "view/components/operations/ops_json.h"

#include <optional>

class AttendanceClockButton;
class CustomCard;
class CustomTextField;
class QLabel;
class QScrollArea;
class QVBoxLayout;
namespace tk {
class IconLabel;
class RefreshArea;
class TextController;
} // namespace tk

class AttendanceScreen : public OperationsScreen {
    Q_OBJECT
public:
    explicit AttendanceScreen(QWidget *parent = nullptr);

    // The screen's state.
    tk::TextController *noteController;
    bool isToggling = false;
    bool isClockedIn = false;
    std::optional<QString> inTime;
    std::optional<QString> errorMessage;
    QString formattedDuration = QStringLiteral("00h 00m");
    ops::Maps history;
    // Whether a status reply has been accepted since the screen opened.
    bool isStatusKnown = false;

    QCoro::Task<> refreshAll();
    QCoro::Task<> loadStatus();
    QCoro::Task<> loadHistory();
    QCoro::Task<> toggleClock();

    tk::RefreshArea *refreshArea() const { return m_refresh; }

private:
    void refresh() override;
    QWidget *buildBanner();
    QWidget *buildStatusCard();

    tk::RefreshArea *m_refresh;
    QScrollArea *m_scroll;
    QWidget *m_banner;
    QLabel *m_bannerText;
    QWidget *m_retry;
    QWidget *m_pill;
    QLabel *m_duration;
    QLabel *m_since;
    CustomTextField *m_note;
    AttendanceClockButton *m_clock;
    QLabel *m_noHistory;
    QVBoxLayout *m_history;
    RequestTicket m_statusTickets;
    RequestTicket m_historyTickets;
};
