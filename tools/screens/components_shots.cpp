// Contact sheets of the shared components and the toolkit's widgets, and the overlays (sheet,
// dialogs, snack bars) over a page at the two window sizes.

#include "shots.h"

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/url_container.h"
#include "pictures.h"
#include "support/test_support.h"
#include "tk/assets.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "tk/text_controller.h"
#include "tk/widgets/flow_layout.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/network_image.h"
#include "tk/widgets/page_view.h"
#include "tk/widgets/spinners.h"
#include "tk/widgets/swipe_tabs.h"
#include "tk/widgets/switch.h"
#include "view/components/action_button_icon_widget.h"
#include "view/components/bottom_sheet/bottom_sheet_header.h"
#include "view/components/bottom_sheet/custom_bottom_sheet.h"
#include "view/components/card_column.h"
#include "view/components/circle_image_widget.h"
#include "view/components/circle_shape_image.h"
#include "view/components/custom_app_bar.h"
#include "view/components/custom_card.h"
#include "view/components/custom_divider.h"
#include "view/components/custom_drop_down_text_field.h"
#include "view/components/custom_fab.h"
#include "view/components/custom_loader.h"
#include "view/components/custom_svg_picture.h"
#include "view/components/custom_text_field.h"
#include "view/components/default_text.h"
#include "view/components/dialog/exit_dialog.h"
#include "view/components/dialog/warning_alert_dialog.h"
#include "view/components/form.h"
#include "view/components/no_data_widget.h"
#include "view/components/rounded_button.h"
#include "view/components/rounded_loading_btn.h"
#include "view/components/snackbar/custom_snackbar.h"
#include "view/components/snackbar/top_snack_bar.h"
#include "view/components/table_item.h"
#include "view/components/will_pop_widget.h"
#include "view/screens/ticket/ticket_comment.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <algorithm>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

// Widgets side by side (a row, ending in free space) or one under the other.
QWidget *lineUp(Qt::Orientation orientation, std::initializer_list<QWidget *> widgets, int spacing)
{
    // The box has no parent here; it gets one when a caller adds it to a layout or a sheet.
    auto *box = new QWidget;
    // Both layout types share QBoxLayout, so the rest of the function serves either orientation.
    QBoxLayout *layout = orientation == Qt::Horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(box))
                                                       : static_cast<QBoxLayout *>(new QVBoxLayout(box));
    // Zero margins let nested boxes line up with the edges of the card or sheet they sit in.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    // Only rows get the trailing stretch, which packs their widgets to the left; columns keep
    // their natural height.
    if (orientation == Qt::Horizontal)
        layout->addStretch(1);
    return box;
}

QWidget *column(std::initializer_list<QWidget *> widgets)
{
    // Columns use 8 px between widgets, and rows below use 12 px.
    return lineUp(Qt::Vertical, widgets, 8);
}

QWidget *row(std::initializer_list<QWidget *> widgets)
{
    return lineUp(Qt::Horizontal, widgets, 12);
}

// A status label on its colour.
QLabel *statusChip(const QString &text, const QColor &color)
{
    // The chip's text is drawn in white over the fill colour, with a radius of 4 and padding of 6
    // by 3 pixels.
    auto *chip = new QLabel(text);
    QPalette p = chip->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    chip->setPalette(p);
    AppStyle::setLook(chip, AppStyle::Box{.fill = color, .radius = 4, .padding = QMargins(6, 3, 6, 3)});
    return chip;
}

QLabel *text(const QString &t, const char *style = "bodyMedium")
{
    auto *label = new QLabel(t);
    // The style name is stored as the textStyle property for the app's styling to pick up; it
    // defaults to bodyMedium.
    label->setProperty("textStyle", QString::fromLatin1(style));
    return label;
}

// A plain page under the overlays: an app bar and a card, as a list screen would have.
class BackdropPage : public QWidget {
public:
    // The page has only an app bar and two ticket cards, so the sheets and dialogs drawn over it
    // have a page-like background.
    BackdropPage()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new CustomAppBar(QStringLiteral("Support Tickets")));
        auto *body = new QVBoxLayout;
        body->setContentsMargins(15, 15, 15, 15);
        body->addWidget(new CustomCard(column({text(QStringLiteral("#1042  Printer offline at the counter"), "displaySmall"),
                                               text(QStringLiteral("Opened 12 May 2026 by Sana Malik"), "bodySmall")})));
        body->addWidget(new CustomCard(column({text(QStringLiteral("#1041  Invoice totals do not match"), "displaySmall"),
                                               text(QStringLiteral("Opened 11 May 2026 by Omar Farooq"), "bodySmall")})));
        // The stretch keeps the cards at the top and leaves the empty space below them.
        body->addStretch(1);
        // The stretch factor of 1 lets the body take all the height left under the app bar.
        layout->addLayout(body, 1);
    }
};

void openBackdrop(shots::Context &ctx)
{
    // The route table holds only /backdrop, so the overlay shots open a page that needs no sign-in
    // or server data.
    tk::RouteTable routes;
    routes.insert(QStringLiteral("/backdrop"), [](const QVariant &) { return new BackdropPage; });
    tk::nav().setRoutes(routes);
    // Opens the backdrop before the overlay is shown, so the overlay is drawn over it.
    ctx.open(QStringLiteral("/backdrop"));
}

} // namespace

NORVEX_SHEET_SHOT(displayComponents, "display")
{
    auto *sheet = new shots::ContactSheet(ctx, QStringLiteral("Display components"));
    // The first entry shows the app bar on its own.
    sheet->add(QStringLiteral("CustomAppBar"), new CustomAppBar(QStringLiteral("Invoice Details")), 3);
    // Two card columns separated by a divider of 10, as on a profile card.
    sheet->add(QStringLiteral("CustomCard with CardColumn"),
               new CustomCard(column({new CardColumn(QStringLiteral("Email"), QStringLiteral("admin@norvex.example")),
                                      new CustomDivider(10),
                                      new CardColumn(QStringLiteral("Phone"), QStringLiteral("+92 42 3571 0101"))})));
    // Each TableItem takes the name, quantity, unit, rate, total and currency, in that order; for
    // example the first row is 2 pcs at 100, totalling 200.
    sheet->add(QStringLiteral("TableItem"),
               new CustomCard(column({new TableItem(QStringLiteral("Thermal receipt paper 80mm"), QStringLiteral("2"),
                                                    QStringLiteral("pcs"), QStringLiteral("100"), QStringLiteral("200"),
                                                    QStringLiteral("Rs.")),
                                      new CustomDivider(6),
                                      new TableItem(QStringLiteral("On-site installation"), QStringLiteral("1"),
                                                    QStringLiteral("job"), QStringLiteral("4,500"),
                                                    QStringLiteral("4,500"), QStringLiteral("Rs."))})));
    // The text is long enough to pass three lines, so the sheet shows it cut with an ellipsis.
    sheet->add(QStringLiteral("DefaultText (three lines at most)"),
               new DefaultText(QStringLiteral("Sign in with Admin, Staff, Cashier, or Customer credentials. A long text "
                                              "is cut after its third line with an ellipsis so the form keeps its "
                                              "shape whatever the translation says, however long it gets."),
                               QColor(0xCC, 0xCC, 0xCC)));
    // The loader's height is fixed at 90 so its animation has a set area in the sheet.
    auto *loader = new CustomLoader;
    loader->setFixedHeight(90);
    sheet->add(QStringLiteral("CustomLoader"), loader);
    // The caption names the cases in order: the first widget's web address is the placeholder case
    // and the second loads an SVG path; the last two widgets draw a PNG asset in gold.
    sheet->add(QStringLiteral("CircleImageWidget (placeholder, SVG path), CircleShapeImage, CustomSvgPicture"),
               row({new CircleImageWidget(60, 60, QStringLiteral("http://127.0.0.1:9/none.png")),
                    new CircleImageWidget(60, 60, QStringLiteral("assets/images/user.svg")),
                    new CircleShapeImage(QStringLiteral("assets/images/warning.png"), ColorResources::gold),
                    new CustomSvgPicture(QStringLiteral("assets/images/app_logo.png"), 40, 40, ColorResources::gold)}));
    // The immediately called lambda builds the chip box in place, so the entry can be passed
    // inline to add.
    sheet->add(QStringLiteral("Status colours: invoice 1..6, ticket open/new/client_replied/closed"), [] {
        auto *box = new QWidget;
        auto *flow = new tk::FlowLayout(box, 6, 6);
        // The invoice statuses are strings "1" to "6", and each gets its colour from
        // invoiceStatusColor.
        const QStringList invoices{"1", "2", "3", "4", "5", "6"};
        for (const QString &s : invoices) {
            auto *chip = statusChip(QStringLiteral(" invoice %1 ").arg(s), ColorResources::invoiceStatusColor(s));
            flow->addWidget(chip);
        }
        // The four ticket statuses are named in text and coloured by ticketStatusColor.
        for (const char *s : {"open", "new", "client_replied", "closed"}) {
            auto *chip = statusChip(QString::fromLatin1(s), ColorResources::ticketStatusColor(QString::fromLatin1(s)));
            flow->addWidget(chip);
        }
        return box;
    }(), 2);
    // The widget takes no arguments here, so it shows its default empty-state content.
    auto *noData = new NoDataWidget;
    sheet->add(QStringLiteral("NoDataWidget"), noData, 3);
    return sheet;
}

NORVEX_SHEET_SHOT(inputComponents, "input")
{
    auto *sheet = new shots::ContactSheet(ctx, QStringLiteral("Input components"));
    auto *form = new Form;
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    // The validator returns an error message for a blank or whitespace-only value and an empty
    // string to mean the value is valid.
    auto *email = new CustomTextField({.labelText = QStringLiteral("Email"), .hintText = QStringLiteral("name@company.com"),
                                       .validator = [](const QString &v) {
                                           return v.trimmed().isEmpty() ? QStringLiteral("Please fill out this field") : QString();
                                       },
                                       .textInputType = TextInputType::EmailAddress});
    // The password's controller starts with "secret" and is parented to the form, so the form
    // deletes it.
    auto *password = new CustomTextField({.labelText = QStringLiteral("Password"),
                                          .controller = new tk::TextController(form, QStringLiteral("secret")),
                                          .isPassword = true,
                                          .isShowSuffixIcon = true,
                                          .inputAction = InputAction::Done});
    formLayout->addWidget(email);
    formLayout->addWidget(password);
    // The form is validated before it is shown, so the empty e-mail field appears with its error
    // message.
    form->validate();
    sheet->add(QStringLiteral("CustomTextField: validated empty e-mail, password with the eye"), form);
    sheet->add(QStringLiteral("CustomTextField, three lines"),
               new CustomTextField({.labelText = QStringLiteral("Description"),
                                    .controller = new tk::TextController(sheet, QStringLiteral(
                                        "The receipt printer at the second counter stops after every sale.")),
                                    .textInputType = TextInputType::Multiline,
                                    .maxLines = 3}));
    // Two drop-downs with the same items: the first shows its hint, the second a chosen value.
    sheet->add(QStringLiteral("CustomDropDownTextField"),
               column({new CustomDropDownTextField({.hintText = QStringLiteral("Select Ticket Type"),
                                                    .items = {{QStringLiteral("Hardware"), 1}, {QStringLiteral("Billing"), 2}}}),
                       [] {
                           auto *chosen = new CustomDropDownTextField(
                               {.hintText = QStringLiteral("Select Ticket Type"),
                                .items = {{QStringLiteral("Hardware"), 1}, {QStringLiteral("Billing"), 2}}});
                           // The value 2 matches the Billing item, so the second drop-down shows
                           // Billing.
                           chosen->setValue(2);
                           return chosen;
                       }()}));
    sheet->add(QStringLiteral("RoundedButton"),
               new RoundedButton(QStringLiteral("Sign In"), [] {}, ColorResources::gold, Qt::black));
    sheet->add(QStringLiteral("RoundedLoadingBtn"), new RoundedLoadingBtn);
    // The host's fixed height of 80 gives the floating button room inside the sheet.
    auto *fabHost = new QWidget;
    fabHost->setFixedHeight(80);
    (new CustomFAB(QStringLiteral("Create New Ticket"), QStringLiteral("add"), [] {}))->placeIn(fabHost);
    sheet->add(QStringLiteral("CustomFAB"), fabHost);
    // Only the first check box is checked and only the first switch is on, so both states appear.
    auto *check = new QCheckBox(QStringLiteral("Remember Me"));
    check->setChecked(true);
    auto *sw = new tk::Switch;
    sw->setChecked(true);
    sheet->add(QStringLiteral("ActionButtonIconWidget, themed check boxes, Switch"),
               row({new ActionButtonIconWidget([] {}), check, new QCheckBox(QStringLiteral("I agree with the")), sw,
                    new tk::Switch}));
    // Plain Qt fields show how the app's theme styles widgets that are not its own components.
    auto *plain = new QLineEdit;
    plain->setPlaceholderText(QStringLiteral("Search modules, invoices, tasks, or POS..."));
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("All statuses"), QStringLiteral("Open")});
    sheet->add(QStringLiteral("Themed Qt fields (QLineEdit, QComboBox)"), column({plain, combo}));
    // Qt's own texts, in the look's language, with the shortcuts' column.
    auto *field = new QLineEdit(QStringLiteral("Crescent Trading Co."));
    // With all the text selected, the selection entries of the context menu are enabled in the
    // shot.
    field->selectAll();
    // The context menu is made as a widget, not shown as a popup, so it can sit in the sheet.
    QMenu *contextMenu = field->createStandardContextMenu();
    // Fixing the menu at its size hint keeps the layout from stretching or squeezing it.
    contextMenu->setFixedSize(contextMenu->sizeHint());
    sheet->add(QStringLiteral("A text field and its context menu"), column({field, contextMenu}));
    return sheet;
}

NORVEX_SHEET_SHOT(toolkitWidgets, "toolkit")
{
    auto *sheet = new shots::ContactSheet(ctx, QStringLiteral("Toolkit widgets"));
    // The three spinners are given the same gold colour with their own size arguments.
    sheet->add(QStringLiteral("WaveSpinner, DotsSpinner, RingSpinner"),
               row({new tk::WaveSpinner(ColorResources::gold, 50), new tk::DotsSpinner(ColorResources::gold, 40),
                    new tk::RingSpinner(ColorResources::gold, 24, 2.2)}));
    auto *dots = new tk::PageDots(3);
    // The second of three dots is marked as current.
    dots->setCurrent(1);
    sheet->add(QStringLiteral("PageDots"), dots);
    QList<QWidget *> icons;
    auto *iconRow = new QWidget;
    auto *flow = new tk::FlowLayout(iconRow, 10, 10);
    // Each icon is looked up by its Material name and drawn at 24 px in gold, and the flow layout
    // wraps them onto new lines.
    for (const char *name : {"receipt_long", "point_of_sale", "account_balance_wallet", "folder_special_outlined",
                             "task_alt", "shopping_cart", "badge", "payments_outlined", "shopping_bag_outlined",
                             "request_quote", "document_scanner_outlined", "article", "support_agent_outlined",
                             "psychology", "bug_report_outlined", "settings_outlined", "grid_view_rounded", "terminal"})
        flow->addWidget(new tk::IconLabel(QString::fromLatin1(name), ColorResources::gold, 24));
    sheet->add(QStringLiteral("Icons by Material name (FlowLayout)"), iconRow);
    // Three tabs, each with a text label for its page.
    auto *tabs = new tk::SwipeTabs;
    tabs->addTab(text(QStringLiteral("Overview page")), QStringLiteral("Overview"));
    tabs->addTab(text(QStringLiteral("Tasks page")), QStringLiteral("Tasks"));
    tabs->addTab(text(QStringLiteral("Invoices page")), QStringLiteral("Invoices"));
    // The fixed height of 90 keeps the tabs and their page compact in the sheet.
    tabs->setFixedHeight(90);
    sheet->add(QStringLiteral("SwipeTabs"), tabs, 2);
    // A table of 2 rows and 3 columns filled from the same order lines as the TableItem entry
    // above.
    auto *table = new QTableWidget(2, 3);
    table->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("Total")});
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Receipt paper")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("2")));
    table->setItem(0, 2, new QTableWidgetItem(QStringLiteral("Rs.200")));
    table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Installation")));
    table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("1")));
    table->setItem(1, 2, new QTableWidgetItem(QStringLiteral("Rs.4,500")));
    // The row numbers are hidden and the last column stretches to the table's width.
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setFixedHeight(120);
    sheet->add(QStringLiteral("Data table"), table);
    return sheet;
}

NORVEX_OVERLAY_SHOT(bottomSheet, "overlay-bottom-sheet")
{
    // The backdrop is opened first so the bottom sheet rises over a page.
    openBackdrop(ctx);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    // The header row, then the title, type and description fields and a submit button, with
    // spacing of 8, 15, 15 and 25 pixels between them.
    layout->addWidget(new BottomSheetHeaderRow(QStringLiteral("Create New Ticket"), 12));
    layout->addSpacing(8);
    layout->addWidget(new CustomTextField({.labelText = QStringLiteral("Title")}));
    layout->addSpacing(15);
    layout->addWidget(new CustomDropDownTextField({.hintText = QStringLiteral("Select Ticket Type")}));
    layout->addSpacing(15);
    layout->addWidget(new CustomTextField({.labelText = QStringLiteral("Description"), .maxLines = 3}));
    layout->addSpacing(25);
    layout->addWidget(new RoundedButton(QStringLiteral("Submit"), [] {}, ColorResources::gold, Qt::black));
    (new CustomBottomSheet(content))->customBottomSheet();
    // Waits 300 ms so the sheet has appeared before the shot.
    ctx.settle(300);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(warningDialog, "overlay-warning-dialog")
{
    openBackdrop(ctx);
    // The confirm callback does nothing; the dialog is only shown.
    WarningAlertDialog::warningAlertDialog([] {}, QStringLiteral("Are you sure you want to log out from your account?"),
                                           QStringLiteral("Log out"));
    ctx.settle(300);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(exitDialog, "overlay-exit-dialog")
{
    openBackdrop(ctx);
    // The exit dialog takes no arguments and opens over the backdrop.
    showExitDialog();
    ctx.settle(300);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(snackBars, "overlay-snack-bars")
{
    openBackdrop(ctx);
    // The first message is a JSON-style array of strings, the form a server's validation error
    // takes, shown with a second line under it.
    CustomSnackBar::error({QStringLiteral("[\"The title field is required.\"]"), QStringLiteral("Please try again.")});
    // A green top bar is shown at the same time, so both snack bars appear in one shot.
    TopSnackBar::show(QStringLiteral("Clocked In"), QStringLiteral("You have successfully clocked in."),
                      QColor(0x16, 0xA3, 0x4A));
    ctx.settle(1300); // past the error bar's one-second entry
    return ctx.window();
}

namespace {

// Pictures a server sends, as the avatars and a comment's attachments show them once loaded:
// an ordinary photo, a server's SVG, and the shapes a hostile server sends (a picture declaring a
// poster's size, a compressed SVG whose text unpacks far beyond an avatar's), which keep their
// placeholders.
shots::ContactSheet *picturesSheet(shots::Context &ctx, const QString &title)
{
    namespace pictures = devserver::pictures;
    // Every picture is scripted on the shot's own server, so no outside network is needed.
    auto &server = ctx.world.server;
    // The lambda scripts a path and returns its full address on the server, for the widgets to
    // load.
    auto serve = [&server](const std::string &path, std::string bytes) {
        devserver::ScriptedReply reply;
        reply.body = std::move(bytes);
        // Every file is served as application/octet-stream, so the client cannot take the
        // picture's type from the header.
        reply.contentType = "application/octet-stream";
        server.script(path, reply);
        return QString::fromStdString(server.url()) + QString::fromStdString(path);
    };
    // The photo is painted in memory: a blue-to-amber gradient with a green ellipse.
    QImage photo(640, 480, QImage::Format_RGB32);
    {
        QPainter p(&photo);
        QLinearGradient sky(0, 0, 640, 480);
        sky.setColorAt(0, QColor(0x3B, 0x82, 0xF6));
        sky.setColorAt(1, QColor(0xF5, 0x9E, 0x0B));
        p.fillRect(photo.rect(), sky);
        p.setBrush(QColor(0x10, 0xB9, 0x81));
        p.drawEllipse(QPointF(320, 300), 150, 120);
    }
    QByteArray jpeg;
    {
        // The photo is saved as JPEG at quality 85 into a memory buffer, for the server to serve
        // as bytes.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "JPEG", 85);
    }
    // The domain is pointed at the shot's server before the widgets are made, so addresses built
    // from it reach the scripted files.
    UrlContainer::domainUrl = QString::fromStdString(server.url());
    const QString avatarPhoto = serve("/files/profile_images/amara", jpeg.toStdString());
    // The SVG avatar's arguments are passed to svgDrawing unchanged; only the third avatar's
    // drawing is compressed.
    const QString avatarSvg = serve("/files/profile_images/mark", pictures::svgDrawing(15565, 15565, 60));
    // The compressed SVG is the case the avatar caption says goes beyond its bound and keeps its
    // placeholder.
    const QString avatarHostile =
        serve("/files/profile_images/poster", pictures::gzip(pictures::svgDrawing(1000, 1000, 20000)));
    // The attachment files are served under their file names, matching the names given to the
    // comment below.
    serve("/files/timeline_files/screenshot.jpg", jpeg.toStdString());
    serve("/files/timeline_files/drawing.svg", pictures::svgDrawing(5000, 2500, 120));
    serve("/files/timeline_files/strip.svg", pictures::svgDrawing(9000, 1200, 120));
    // A solid PNG that declares 5790 by 5790 pixels, the attachment the caption says keeps its
    // placeholder.
    serve("/files/timeline_files/poster.png", pictures::solidPng(5790, 5790, {9, 9, 9}));
    // Removing the cached files makes every picture load from this server again instead of from an
    // earlier run's cache.
    for (const QString &url : {avatarPhoto, avatarSvg, avatarHostile})
        QFile::remove(tk::NetworkImage::cacheFileOf(url));
    // The attachments' cache files are found through TicketAttachment::urlOf, the same way their
    // addresses are built.
    for (const char *name : {"screenshot.jpg", "drawing.svg", "strip.svg", "poster.png"})
        QFile::remove(tk::NetworkImage::cacheFileOf(TicketAttachment::urlOf(QLatin1String(name))));

    auto *sheet = new shots::ContactSheet(ctx, title, 2);
    auto *photoAvatar = new CircleImageWidget(80, 80, avatarPhoto);
    auto *svgAvatar = new CircleImageWidget(80, 80, avatarSvg);
    auto *hostileAvatar = new CircleImageWidget(80, 80, avatarHostile);
    // The avatars' network images are collected so the wait at the end can watch them.
    QList<tk::NetworkImage *> images{photoAvatar->networkImage(), svgAvatar->networkImage(),
                                     hostileAvatar->networkImage()};
    sheet->add(QStringLiteral("Avatars: a photo, a server's SVG, a compressed SVG beyond its bound (placeholder)"),
               row({photoAvatar, svgAvatar, hostileAvatar}), 2);
    // The comment is filled in by hand, so the shot does not depend on any ticket in the demo
    // data.
    TicketDetailsComment comment;
    comment.description = QStringLiteral("The floor plans and the label strip, as asked.");
    comment.createdByUser = QStringLiteral("Hina Aslam");
    comment.createdAt = QStringLiteral("2025-03-07 09:05:00");
    // The file list starts empty, so it exists before the four attachments are appended.
    comment.files.emplace();
    for (const char *name : {"screenshot.jpg", "drawing.svg", "strip.svg", "poster.png"}) {
        TicketFile file;
        file.fileName = QLatin1String(name);
        comment.files->append(file);
    }
    // The card is fixed at 620 px wide so its attachments lay out the same at every window size.
    auto *card = new TicketComment(comment);
    card->setFixedWidth(620);
    // Each attachment's image is added to the list so the wait covers the comment's pictures as
    // well.
    for (TicketAttachment *a : card->attachments())
        images << a->image();
    sheet->add(QStringLiteral("A comment's attachments: a photo, two SVG drawings, a PNG declaring 5790 by 5790 (placeholder)"),
               card, 2);
    // Waits until no image is still loading, whether it ended with its picture or its placeholder,
    // so the shot shows every final state.
    ctx.waitUntil([images] {
        return std::none_of(images.begin(), images.end(),
                            [](tk::NetworkImage *i) { return i->state() == tk::NetworkImage::State::Loading; });
    });
    return sheet;
}

} // namespace

NORVEX_SHEET_SHOT(serverPictures, "pictures")
{
    // The sheet is built by the helper above with its title.
    return picturesSheet(ctx, QStringLiteral("Pictures from the server"));
}

