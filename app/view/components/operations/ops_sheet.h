#pragma once
// The sheets of the operations screens: a modal bottom sheet (closed by its close button, a tap
// outside it, Escape or dragging it down) in one of two looks, and the form sheet built on it.
//
//  - Panel: a transparent sheet holding a centred panel (at most 550 wide, margins 16 at the
//    sides, 40 above and 20 below, 24 of inner space, fill 0xFF1A1A1A, a 1 px 0xFF3A3A3A border,
//    corners 16) that scrolls when it is taller than the window allows (the procurement forms).
//  - Flush: the sheet itself on 0xFF1A1A1A with top corners of 16 and the given inner space
//    (the expense form, the order details).
//
// OpsFormSheet adds the header (title and grey close button) and the full-width gold submit
// button that shows a black three-dot spinner while `isSaving`. A save runs as a coroutine of
// the screen; it marks the sheet busy with a BusyFlag, which clears the flag on every path as
// long as the sheet is still open:
//
//   auto *sheet = new OpsFormSheet(OpsSheet::Look::panel(), tk::tr("Add New Supplier"));
//   sheet->addWidget(nameField);
//   sheet->setSubmit(tk::tr("Save Supplier"), [this, sheet] { return saveSupplier(sheet); });
//   sheet->open();
//
//   QCoro::Task<> Screen::saveSupplier(QPointer<OpsFormSheet> sheet) {
//       if (name.isEmpty()) { CustomSnackBar::error({...}); co_return; }   // checks first
//       const BusyFlag busy = sheet->busy();                                // then busy
//       const ResponseModel result = co_await post(...);
//       ...                                                                 // cleared here
//   }

#include <QColor>
#include <QMargins>
#include <QPointer>
#include "tk/navigator.h"

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;
class QScrollArea;
class QVBoxLayout;
namespace tk {
class DotsSpinner;
class IconButton;
} // namespace tk

namespace ops {

// A widget's place on the navigator as a sheet or a dialog: opened once, asked whether it is
// still open, closed while it is.
class OverlayHandle {
public:
    int open(tk::OverlayKind kind, QWidget *content);
    bool isOpen() const;
    void close();
    int id() const { return m_id; }

private:
    int m_id = 0;
};

} // namespace ops

class OpsSheet : public QWidget {
    Q_OBJECT
public:
    struct Look {
        bool panel = false;
        int maxWidth = 720;     // the panel's, or the whole sheet's
        QMargins margins;       // around the panel (Panel only)
        QMargins padding;       // inside the panel or the sheet
        QColor fill{0x1A, 0x1A, 0x1A};
        QColor border{0x3A, 0x3A, 0x3A}; // the panel's (Panel only)
        int radius = 16;

        static Look panelLook();
        static Look flushLook(const QMargins &padding);
    };

    explicit OpsSheet(const Look &look, QWidget *parent = nullptr);

    // The column the sheet's content goes into.
    QVBoxLayout *column() const { return m_column; }
    void addWidget(QWidget *widget, int stretch = 0);

    // Shows the sheet over the current page; returns the overlay's id. A closed sheet is deleted.
    int open() { return m_overlay.open(tk::OverlayKind::BottomSheet, this); }
    bool isOpen() const { return m_overlay.isOpen(); }
    void close() { m_overlay.close(); }
    int overlayId() const { return m_overlay.id(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // How far the sheet must be dragged down to close.
    static constexpr int dragToClose() { return 80; }

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setDrag(int offset);

    Look m_look;
    QWidget *m_panel;
    QScrollArea *m_scroll;
    QVBoxLayout *m_column;
    ops::OverlayHandle m_overlay;
    bool m_dragging = false;
    int m_pressY = 0;
    int m_drag = 0;
};

// The full-width gold submit button, 48 high, black bold label; while busy it is disabled and
// shows a small black three-dot spinner instead of its label.
class OpsSubmitButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit OpsSubmitButton(const QString &label, QWidget *parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    bool m_busy = false;
    tk::DotsSpinner *m_spinner;
};

// Sets a busy state while it lives and clears it when it goes, on every path, as long as its
// owner is still there.
class BusyFlag {
public:
    BusyFlag(QObject *owner, std::function<void(bool)> set);
    ~BusyFlag();
    BusyFlag(const BusyFlag &) = delete;
    BusyFlag &operator=(const BusyFlag &) = delete;

private:
    QPointer<QObject> m_owner;
    std::function<void(bool)> m_set;
};

class OpsFormSheet : public OpsSheet {
    Q_OBJECT
public:
    OpsFormSheet(const Look &look, const QString &title, const QColor &titleColor = QColor(0xD4, 0xAF, 0x37),
                 int titleSize = 17, QFont::Weight titleWeight = QFont::DemiBold, QWidget *parent = nullptr);

    // The save of the sheet: started by the submit button (not while busy).
    void setSubmit(const QString &label, std::function<QCoro::Task<>()> onSave);
    OpsSubmitButton *submit() const { return m_submit; }
    QLabel *titleLabel() const { return m_title; }
    tk::IconButton *closeButton() const { return m_close; }

    bool isSaving = false;
    void setSaving(bool saving);
    // `isSaving` for as long as the flag lives (cleared only while the sheet is open).
    BusyFlag busy();

private:
    QLabel *m_title;
    tk::IconButton *m_close;
    OpsSubmitButton *m_submit = nullptr;
    std::function<QCoro::Task<>()> m_onSave;
};

// A small form in a dialog: the title, the inputs, and the actions "Cancel" (closes) and the
// submit button (its own `isSaving` like the sheet's). A tap outside closes it.
class OpsFormDialog : public QWidget {
    Q_OBJECT
public:
    OpsFormDialog(const QString &title, QWidget *parent = nullptr);

    void addWidget(QWidget *widget);
    void setActions(const QString &cancel, const QString &submit, std::function<QCoro::Task<>()> onSave);
    OpsSubmitButton *submit() const { return m_submit; }
    QAbstractButton *cancelButton() const { return m_cancel; }

    int open() { return m_overlay.open(tk::OverlayKind::Dialog, this); }
    bool isOpen() const { return m_overlay.isOpen(); }
    void close() { m_overlay.close(); }

    bool isSaving = false;
    void setSaving(bool saving);
    BusyFlag busy();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QVBoxLayout *m_column;
    QAbstractButton *m_cancel = nullptr;
    OpsSubmitButton *m_submit = nullptr;
    std::function<QCoro::Task<>()> m_onSave;
    ops::OverlayHandle m_overlay;
};
