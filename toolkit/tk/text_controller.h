#pragma once
// Text and focus owned by a controller or screen state, bound two-way to the field that shows
// them, so that controllers read and clear texts without touching widgets.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QWidget;
class QLineEdit;
class QPlainTextEdit;

namespace tk {

class TextController : public QObject {
    Q_OBJECT
public:
    explicit TextController(QObject *parent = nullptr, const QString &text = {});
    QString text() const { return m_text; }
    void setText(const QString &text);
    void clear() { setText(QString()); }

signals:
    void textChanged(const QString &text);

private:
    QString m_text;
};

class FocusNode : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool hasFocus() const { return m_hasFocus; }
    void requestFocus();
    void unfocus();
    QWidget *widget() const { return m_widget; }

    // Attaches the node to the widget that takes the focus for it.
    void attach(QWidget *widget);

signals:
    void focusChanged(bool hasFocus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_widget;
    bool m_hasFocus = false;
};

// Keeps the field and the controller in step in both directions.
void bindText(QLineEdit *field, TextController *controller);
void bindText(QPlainTextEdit *field, TextController *controller);

} // namespace tk
