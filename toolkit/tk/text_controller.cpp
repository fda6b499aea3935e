/*
 * Keeps a text outside any widget, mirrors it both ways into a line or plain-text field, and
 * follows one widget's focus through an event filter. A field edit reaches setText, whose
 * textChanged returns to the field and stops at the lambda's comparison, so each edit makes
 * exactly one round trip.
 */
#include "tk/text_controller.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace tk {

TextController::TextController(QObject *parent, const QString &text)
    : QObject(parent), m_text(text)
{
}

void TextController::setText(const QString &text)
{
    // Equal text emits nothing, so a field echoing back a value it has just received ends the loop
    // here.
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged(m_text);
}

void FocusNode::attach(QWidget *widget)
{
    // The old widget's filter is removed so that its focus events no longer move this node.
    if (m_widget)
        m_widget->removeEventFilter(this);
    m_widget = widget;
    if (widget) {
        widget->installEventFilter(this);
        // Seeded from the widget without a signal, so the filter reports only later changes.
        m_hasFocus = widget->hasFocus();
    }
}

void FocusNode::requestFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

void FocusNode::unfocus()
{
    if (m_widget && m_widget->hasFocus())
        m_widget->clearFocus();
}

bool FocusNode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget) {
        // Comparing with m_hasFocus drops repeated FocusIn or FocusOut events, so focusChanged
        // fires once per real change.
        if (event->type() == QEvent::FocusIn && !m_hasFocus) {
            m_hasFocus = true;
            emit focusChanged(true);
        } else if (event->type() == QEvent::FocusOut && m_hasFocus) {
            m_hasFocus = false;
            emit focusChanged(false);
        }
    }
    return QObject::eventFilter(watched, event);
}

void bindText(QLineEdit *field, TextController *controller)
{
    field->setText(controller->text());
    QObject::connect(field, &QLineEdit::textChanged, controller, &TextController::setText);
    QObject::connect(controller, &TextController::textChanged, field, [field](const QString &t) {
        if (field->text() != t)
            field->setText(t);
    });
}

void bindText(QPlainTextEdit *field, TextController *controller)
{
    field->setPlainText(controller->text());
    QObject::connect(field, &QPlainTextEdit::textChanged, controller,
                     [field, controller] { controller->setText(field->toPlainText()); });
    QObject::connect(controller, &TextController::textChanged, field, [field](const QString &t) {
        if (field->toPlainText() != t)
            field->setPlainText(t);
    });
}

} // namespace tk
