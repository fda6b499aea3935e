#pragma once
// The empty state of a list: the no-data picture and a message, centred, with a margin of a
// sixth of the window's height above and below.

#include <QPointer>
#include <QWidget>

class QLabel;

class NoDataWidget : public QWidget {
    Q_OBJECT
public:
    explicit NoDataWidget(const QString &message = QStringLiteral("Sorry! there are no data to show"),
                          QWidget *parent = nullptr);

    QString message() const { return m_message; }
    void setMessage(const QString &message);
    // The margin above and below (a sixth of the window's height).
    int verticalMargin() const;
    QString shownText() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void updateMargins();

    QString m_message;
    QLabel *m_text;
    QPointer<QWidget> m_window;
};
