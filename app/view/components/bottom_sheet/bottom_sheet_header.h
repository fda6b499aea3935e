#pragma once
// The pieces of a bottom sheet's top: the grab handle, the header text and the close button,
// and the row that puts them together.

#include <QAbstractButton>
#include <QWidget>

#include "tk/widgets/elided_label.h"

// A grab handle of 50 by 5 in 0xFF888888 at 10 %, radius 15, at the top centre.
class BottomSheetBar : public QWidget {
    Q_OBJECT
public:
    explicit BottomSheetBar(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {50, 5}; }

protected:
    void paintEvent(QPaintEvent *) override;
};

// The header, translated, 14 px semi-bold in the body text colour, cut with an ellipsis.
class BottomSheetHeaderText : public tk::ElidedLabel {
    Q_OBJECT
public:
    explicit BottomSheetHeaderText(const QString &text, QWidget *parent = nullptr);
    void setSourceText(const QString &text);

private:
    QString m_source;
};

// A 30 circle in the body text colour at 10 % with a clear icon; a tap, Space or Enter closes
// the sheet it is in.
class BottomSheetCloseButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit BottomSheetCloseButton(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {30, 30}; }
    // Closes the overlay that holds the button (a sheet or dialog); false when there is none.
    bool closeSheet();

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
};

// Grab handle, 2 of space, the header text beside the close button, then `bottomSpace`.
class BottomSheetHeaderRow : public QWidget {
    Q_OBJECT
public:
    BottomSheetHeaderRow(const QString &header, qreal bottomSpace = 0, QWidget *parent = nullptr);
    BottomSheetHeaderText *headerText() const { return m_text; }

private:
    BottomSheetHeaderText *m_text;
};
