// The keyboard's focus: controls as Tab leaves them, and a drop-down's open list with its
// highlighted and chosen entries.

#include "shots.h"

#include "core/utils/color_resources.h"
#include "tk/text_controller.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/switch.h"
#include "view/components/bottom_sheet/bottom_sheet_header.h"
#include "view/components/custom_fab.h"
#include "view/components/custom_text_field.h"
#include "view/components/rounded_button.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

namespace {

// `control` in a window of its own, the focus brought to `target` (the control itself when
// none) as Tab brings it; the picture of that window.
QLabel *withKeyboardFocus(shots::Context &ctx, QWidget *control, QWidget *target = nullptr)
{
    // The host lives on the stack. addWidget reparents `control` into it, so the control is
    // destroyed with the host when this returns, and only the grabbed pixmap in the new QLabel
    // survives for the caller to place.
    QWidget host;
    host.setProperty("nvxRole", QStringLiteral("page"));
    // WA_StyledBackground lets the style paint the host's own background, so the picture shows a
    // page behind the control rather than a bare window.
    host.setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(&host);
    row->setContentsMargins(10, 10, 10, 10);
    row->addWidget(control);
    host.show();
    // A control draws its keyboard focus only in an active window. The wait allows up to 2000 ms,
    // and its result is not checked.
    QApplication::setActiveWindow(&host);
    ctx.waitUntil([&host] { return host.isActiveWindow(); }, 2000);
    // As after a Tab: the window shows the keyboard's focus from now on.
    host.setAttribute(Qt::WA_KeyboardFocusChange);
    (target ? target : control)->setFocus(Qt::TabFocusReason);
    // Gives the focus change time to be painted before the grab.
    ctx.settle(200);
    auto *picture = new QLabel;
    picture->setPixmap(host.grab());
    return picture;
}

// Ten pictures, in the order they are added. Each control gets a fresh host window of its own, so
// no focus is carried over from one picture to the next.
void addControls(shots::Context &ctx, shots::ContactSheet *sheet)
{
    sheet->add(QStringLiteral("QPushButton"), withKeyboardFocus(ctx, new QPushButton(QStringLiteral("Save"))));
    sheet->add(QStringLiteral("RoundedButton"),
               withKeyboardFocus(ctx, new RoundedButton(QStringLiteral("Sign In"), [] {}, ColorResources::gold, Qt::black)));
    sheet->add(QStringLiteral("CustomTextField"),
               withKeyboardFocus(ctx, new CustomTextField({.labelText = QStringLiteral("Email"),
                                                           .controller = new tk::TextController(
                                                               sheet, QStringLiteral("admin@norvex.example"))})));
    auto *password = new CustomTextField({.labelText = QStringLiteral("Password"),
                                          .controller = new tk::TextController(sheet, QStringLiteral("secret")),
                                          .isPassword = true,
                                          .isShowSuffixIcon = true});
    sheet->add(QStringLiteral("CustomTextField, its eye"),
               withKeyboardFocus(ctx, password, password->findChild<QWidget *>(QStringLiteral("passwordToggle"))));
    auto *box = new QCheckBox(QStringLiteral("Remember Me"));
    box->setChecked(true);
    sheet->add(QStringLiteral("QCheckBox"), withKeyboardFocus(ctx, box));
    auto *tabs = new QTabBar;
    tabs->addTab(QStringLiteral("Overview"));
    tabs->addTab(QStringLiteral("Tasks"));
    sheet->add(QStringLiteral("QTabBar"), withKeyboardFocus(ctx, tabs));
    sheet->add(QStringLiteral("IconButton"),
               withKeyboardFocus(ctx, new tk::IconButton(QStringLiteral("arrow_back"), ColorResources::gold, 20)));
    sheet->add(QStringLiteral("BottomSheetCloseButton"), withKeyboardFocus(ctx, new BottomSheetCloseButton));
    sheet->add(QStringLiteral("Switch"), withKeyboardFocus(ctx, new tk::Switch));
    // The row lays out the fixed 260 by 70 holder, while the FAB inside it, placed there by
    // placeIn, is the one given the focus.
    auto *fabHost = new QWidget;
    fabHost->setFixedSize(260, 70);
    auto *fab = new CustomFAB(QStringLiteral("Create New Ticket"), QStringLiteral("add"), [] {});
    fab->placeIn(fabHost);
    sheet->add(QStringLiteral("CustomFAB"), withKeyboardFocus(ctx, fabHost, fab));
}

// A drop-down's list open over its box: the second entry chosen, the third highlighted.
QLabel *openList(shots::Context &ctx)
{
    QWidget host;
    host.setProperty("nvxRole", QStringLiteral("page"));
    host.setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(&host);
    row->setContentsMargins(10, 10, 10, 10);
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("Cash"), QStringLiteral("Bank Transfer"), QStringLiteral("Cheque"),
                     QStringLiteral("Credit Card")});
    combo->setCurrentIndex(1);
    combo->setMinimumWidth(240);
    row->addWidget(combo);
    // 280 by 60 leaves room for the 240-pixel minimum box plus the 10-pixel margins on each side
    // (240 + 20 = 260).
    host.resize(280, 60);
    host.show();
    QApplication::setActiveWindow(&host);
    ctx.waitUntil([&host] { return host.isActiveWindow(); }, 2000);
    combo->showPopup();
    // The popup is a window of its own, so the shot waits for that window, not the host, to become
    // visible.
    ctx.waitUntil([combo] { return combo->view()->window()->isVisible(); }, 2000);
    // Highlights row 2 ("Cheque") in the list's view only. The combo's current index stays at 1
    // ("Bank Transfer").
    combo->view()->setCurrentIndex(combo->model()->index(2, 0));
    ctx.settle(300);
    auto *picture = new QLabel;
    // Grabbing the host would miss the popup, which is a separate window, so the popup window is
    // photographed instead.
    picture->setPixmap(combo->view()->window()->grab());
    // Closed before the host is destroyed on return.
    combo->hidePopup();
    return picture;
}

} // namespace

NORVEX_SHEET_SHOT(keyboardFocus, "keyboard-focus")
{
    auto *sheet = new shots::ContactSheet(ctx, QStringLiteral("Keyboard focus"), 4);
    addControls(ctx, sheet);
    // The open list is the eleventh picture, after the ten from addControls.
    sheet->add(QStringLiteral("QComboBox, open"), openList(ctx));
    return sheet;
}
