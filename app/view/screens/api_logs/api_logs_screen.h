#pragma once
// The diagnostics screen: the call log that the one ApiClient keeps, newest first, one card
// per call, with a filter for failed calls, an export of the whole log to the clipboard and a
// button that empties the log. It reads the log whenever it is built or the filter or the log
// changes from here; it does not follow the log live.
//
// The log holds at most 60 entries, so the cards are plain widgets: their URL and reply
// preview stay selectable text, as a support person needs them.

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class ApiClient;
struct ApiLogEntry;
class QAbstractButton;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

class ApiLogsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ApiLogsScreen(QWidget *parent = nullptr);

    QPointer<ApiClient> apiClient;
    bool errorsOnly = false;

    // A call failed when its status is 0 or 400 and above.
    static bool isFailure(int statusCode);
    // "POST • HTTP 200 (412ms)"
    static QString badgeText(const ApiLogEntry &entry);

    // The cards on screen, newest first (their badge texts).
    QStringList cardBadges() const;
    QString emptyText() const;

    void toggleErrorsOnly();
    QCoro::Task<> copyLogs();
    void clearLogs();

private:
    void rebuild();

    QLabel *m_server;
    QLabel *m_details;
    QAbstractButton *m_errorsChip;
    QStackedLayout *m_body;
    QVBoxLayout *m_list;
    QLabel *m_empty;
};
