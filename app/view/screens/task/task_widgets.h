#pragma once
// Small controls of the tasks screen, the inspector and the create-task sheet: the gold action
// button with its busy state, the coloured chips of status and priority, and the filter pills.
// Each shows its text as its accessible name and works from the keyboard.

#include <QAbstractButton>
#include <QColor>
#include <QLabel>

class QLineEdit;
namespace tk {
class DotsSpinner;
class IconButton;
class TextController;
} // namespace tk

// A gold button with a black label. While busy it shows bouncing dots in place of
// its label and ignores presses; it keeps its look, as the busy submit buttons do.
class GoldButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit GoldButton(const QString &text, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setMinimumHeightHint(int height) { m_height = height; updateGeometry(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    bool m_busy = false;
    int m_height = 36;
    tk::DotsSpinner *m_spinner;
};

// A status chip of the inspector: its colour at 15 % with a 1 px border and the title in bold
// of its colour; selected: filled with its colour, a 1.5 px border, a check mark and a bold
// white title.
class StatusChip : public QAbstractButton {
    Q_OBJECT
public:
    StatusChip(int statusId, const QString &title, const QColor &color, QWidget *parent = nullptr);

    int statusId() const { return m_id; }
    QColor color() const { return m_color; }
    bool isSelectedChip() const { return m_selected; }
    void setSelectedChip(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    void describe();

    int m_id;
    QColor m_color;
    bool m_selected = false;
};

// The priority chip beside the task's title: bold text of its colour on that colour at 15 %,
// with a border of the colour. It shows; it does nothing.
class PriorityChip : public QLabel {
    Q_OBJECT
public:
    explicit PriorityChip(QWidget *parent = nullptr);
    void setChip(const QString &title, const QColor &color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_color;
};

// A status filter pill: dark with a white label and a grey border; selected, gold with a bold
// black label and a gold border. Checkable, so the accessibility tree tells which is on; in
// an exclusive group a tap never turns the chosen one off.
class FilterPill : public QAbstractButton {
    Q_OBJECT
public:
    FilterPill(const QString &statusId, const QString &label, QWidget *parent = nullptr);
    QString statusId() const { return m_id; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    QString m_id;
};

// The dense one-line search field of the tasks screen: a gold search icon, the field bound to
// `controller`, and a small grey cross that empties it, shown while there is text.
class TaskSearchField : public QWidget {
    Q_OBJECT
public:
    TaskSearchField(tk::TextController *controller, const QString &hint, QWidget *parent = nullptr);
    QLineEdit *lineEdit() const { return m_field; }
    tk::IconButton *clearButton() const { return m_clear; }

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
    tk::IconButton *m_clear;
};
