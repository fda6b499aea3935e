#pragma once
// The frame of the modal bottom sheets: `child` in a box as wide as the sheet (at most 640) in
// the scaffold colour, top corners rounded 15, inset 15 across and 12 up and down; the body
// scrolls when it is taller than the window allows.
//
//   (new CustomBottomSheet(new LanguageBottomSheetScreen))->customBottomSheet();

#include <QPointer>
#include <QWidget>

class QScrollArea;

class CustomBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit CustomBottomSheet(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    // Shows the sheet in the navigator's bottom-sheet overlay and returns the overlay's id
    // (closing it deletes the sheet).
    int customBottomSheet();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_child;
    QWidget *m_box;
    QScrollArea *m_scroll;
};
