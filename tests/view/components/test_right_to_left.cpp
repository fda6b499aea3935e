// Right to left, mirrored once: every row the screens are made of, laid out right to left, is
// the mirror image of the same row laid out left to right at the same width (each text, icon,
// picture and shape at the mirrored place, each text drawn as the same run); and a text from
// the server or a figure reads as written inside an Arabic line.

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "data/controller/localization/localization_controller.h"
#include "data/model/language/language_model.h"
#include "support/paint_recorder.h"
#include "support/test_support.h"
#include "tk/bidi.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "tk/widgets/elided_label.h"
#include "tk/widgets/html_view.h"
#include "view/components/action_button_icon_widget.h"
#include "view/components/comment_card.h"
#include "view/components/custom_app_bar.h"
#include "view/components/custom_drop_down_text_field.h"
#include "view/components/custom_fab.h"
#include "view/components/custom_text_field.h"
#include "view/components/operations/ops_card_list.h"
#include "view/components/operations/ops_card_widget.h"
#include "view/components/operations/ops_inputs.h"
#include "view/components/record_card_list.h"
#include "view/components/record_details.h"
#include "view/components/table_item.h"
#include "view/screens/hub/hub_widgets.h"
#include "view/screens/hub/module_card.h"
#include "view/screens/khata/khata_screen.h"
#include "view/screens/language/language_bottom_sheet_screen.h"
#include "view/screens/menu/menu_screen.h"
#include "view/screens/orders/orders_screen.h"
#include "view/screens/payment/payment_screens.h"
#include "view/screens/pos/pos_button.h"
#include "view/screens/pos/pos_cart.h"
#include "view/screens/pos/pos_catalogue.h"
#include "view/screens/procurement/procurement_screen.h"
#include "view/screens/ticket/ticket_card.h"
#include "view/screens/task/task_details_bottom_sheet.h"
#include "view/screens/task/task_list.h"
#include "view/screens/vyn_chat/vyn_chat_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <boost/json/parse.hpp>
#include <functional>
#include <memory>

namespace {

// Builds one row, with the same texts whatever the direction.
using Build = std::function<QWidget *()>;

// Builds a shared Task with a fixed id, start date, HTML description and priority. A row passes a
// parent id other than "0" for its sub-task cards.
TaskRef task(const QString &title, const QString &status, const QString &statusId, const QString &assignee,
             const QString &deadline, const QString &parent = QStringLiteral("0"))
{
    auto t = std::make_shared<Task>();
    t->id = QStringLiteral("7");
    t->title = title;
    t->statusTitle = status;
    t->statusId = statusId;
    t->assignedToUser = assignee;
    t->deadline = deadline;
    t->startDate = QStringLiteral("2026-02-15");
    t->parentTaskId = parent;
    // The Arabic test's task card row expects this to read back as "Scope the rollout . Agreed at
    // the weekly review.", with a space before the full stop.
    t->description = QStringLiteral("<p>Scope the <b>rollout</b>. Agreed at the weekly review.</p>");
    t->priorityId = QStringLiteral("2");
    t->priorityTitle = QStringLiteral("Medium");
    return t;
}

// A purchase order card with every part filled in: icon fill, two lines, amount, note and chip.
// The "bare icon" row clears these one by one.
ops::Card purchaseOrderCard()
{
    ops::Card card;
    card.icon = QStringLiteral("inventory");
    card.iconColor = QColor(0xD4, 0xAF, 0x37);
    card.iconFill = QColor(0x33, 0x33, 0x33);
    card.title = QStringLiteral("PO #12 - Faisal Packaging Co.");
    card.lines = {QStringLiteral("2026-03-10 | Status: cancelled"), QStringLiteral("Note: second delivery")};
    card.amount = QStringLiteral("Rs. 9625.00");
    card.note = QStringLiteral("Bal: Rs. 3751.11");
    card.chip = ops::Chip{QStringLiteral("Delivered"), Qt::white, QColor(0x10, 0xB9, 0x81), {}};
    return card;
}

// An invoice card that uses each kind of card row: paired texts, a gap, a divider, and texts with
// icon names.
RecordCard invoiceCard()
{
    RecordCard card;
    card.id = QStringLiteral("1");
    card.edge = QColor(0x3B, 0x82, 0xF6);
    card.rows = {CardRow::texts({QStringLiteral("INV-2025-0001"), 14}, {QStringLiteral("14500.00"), 13}),
                 CardRow::gap(5),
                 CardRow::texts({QStringLiteral("Loom Floor ERP Rollout"), 11}, {QStringLiteral("Fully paid"), 13}),
                 CardRow::divider(10),
                 CardRow::texts({QStringLiteral("Indus Textiles Ltd."), 11, QFont::Normal, {}, QStringLiteral("account_circle")},
                                {QStringLiteral("2025-11-01"), 11, QFont::Normal, {}, QStringLiteral("calendar_month")})};
    return card;
}

// Parses the literal and takes its top-level object. boost::json's as_object throws when the
// parsed value is not an object.
ops::Map map(const char *json)
{
    return boost::json::parse(json).as_object();
}

QWidget *opsCard(const ops::Row &row)
{
    return new OpsCardWidget(row);
}

QWidget *recordCard(const RecordCard &card)
{
    auto *widget = new RecordCardWidget;
    widget->setCard(card);
    return widget;
}

// The texts a person reads on a row, each run of one line as it stands from left to right.
QStringList readTexts(const QList<testing::Mark> &marks)
{
    // Marks of other kinds and text marks with no text are skipped. Those empty text marks are
    // what the icon test below treats as icons.
    QStringList texts;
    for (const testing::Mark &mark : marks)
        if (mark.kind == testing::Mark::Kind::Text && !mark.text.isEmpty())
            texts << tk::bidi::plain(mark.text);
    return texts;
}

enum class Language { English, Arabic };

// A row as a screen holds it: in a page of `width`, as high as the row asks; in Arabic, as the
// user chose it (its table and the translation lookup's language); `picture`, when given,
// receives what the row shows.
QList<testing::Mark> laidOut(const Build &build, int width, Qt::LayoutDirection direction,
                             Language language = Language::English, QImage *picture = nullptr)
{
    // For Arabic, the table read for "ar" is registered under "ar_SA" and "ar" is set. cleanup
    // clears both after each test.
    if (language == Language::Arabic) {
        auto &translations = tk::Translations::instance();
        translations.addTable(QStringLiteral("ar_SA"), LocalizationController::readTable(QStringLiteral("ar")).value());
        translations.setLanguage(QStringLiteral("ar"));
    }
    // The direction is set on the application before the row is built, so the row is created and
    // laid out in it.
    qApp->setLayoutDirection(direction);
    // The layout reparents the row to the page, so freeing the page when this function returns
    // frees the row as well. Each call lays out a freshly built widget.
    std::unique_ptr<QWidget> page(new QWidget);
    // The page is shown, laid out and painted, but never appears on screen.
    page->setAttribute(Qt::WA_DontShowOnScreen);
    auto *column = new QVBoxLayout(page.get());
    column->setContentsMargins(0, 0, 0, 0);
    QWidget *row = build();
    column->addWidget(row);
    // The stretch takes the page's spare height, so the row keeps the height it asked for at the
    // top.
    column->addStretch(1);
    // The row's height comes from heightForWidth when the row supports it, otherwise from its size
    // hint. max keeps the page at least one pixel high when that is zero.
    const int height = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    page->resize(width, std::max(height, 1));
    page->show();
    // Events posted while the first pass is handled, such as layout requests after show, are
    // handled by the second pass before the row is grabbed or recorded.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (picture)
        *picture = row->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    return testing::recordMarks(row);
}

// How far two pictures of one size are apart: the sum of their pixels' differences in each
// channel.
qint64 distance(const QImage &a, const QImage &b)
{
    // The sum runs over a's size and expects b to be at least as large. A black and a white pixel
    // add 255 for each of the three channels, 765 in all; alpha is not compared.
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum;
}

} // namespace

class RightToLeftTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::World> world;

private slots:
    // The theme is applied once, for the whole run, before any row is built.
    void initTestCase() { AppTheme::apply(false); }
    // Each test gets a fresh World. cleanup drops it and restores left to right, empty
    // translations and English, so no row inherits the previous row's direction or language.
    void init() { world = std::make_unique<testing::World>(); }
    void cleanup()
    {
        world.reset();
        qApp->setLayoutDirection(Qt::LeftToRight);
        tk::Translations::instance().clear();
        tk::Translations::instance().setLanguage(QStringLiteral("en"));
    }

    void everyRowIsTheMirrorImageOfItself_data()
    {
        // Each row gives a builder and the page width to lay it out at. The builder is called once
        // per direction, so the two layouts never share a widget.
        QTest::addColumn<Build>("build");
        QTest::addColumn<int>("width");

        QTest::newRow("settings entry") << Build([] {
            return new MenuItems(QStringLiteral("assets/images/user.svg"), QStringLiteral("Profile"), {});
        }) << 500;
        QTest::newRow("settings switch") << Build([] {
            auto *row = new DarkModeRow({});
            row->setOn(true);
            return row;
        }) << 500;
        QTest::newRow("operations card") << Build([] { return new OpsCardWidget(ops::Row::ofCard(purchaseOrderCard())); })
                                         << 620;
        // The same card with an invalid icon fill, no lines, no note and no chip, so only the
        // icon, title and amount remain.
        QTest::newRow("operations card, bare icon") << Build([] {
            ops::Card card = purchaseOrderCard();
            card.iconFill = QColor();
            card.lines.clear();
            card.note.clear();
            card.chip.reset();
            return new OpsCardWidget(ops::Row::ofCard(card));
        }) << 620;
        QTest::newRow("summary tiles") << Build([] {
            const QColor ink(0x11, 0x11, 0x11), fill(0xEE, 0xF4, 0xFF), border(0x3B, 0x82, 0xF6);
            return new OpsCardWidget(ops::Row::ofTiles({{QStringLiteral("Net Balance"), QStringLiteral("Rs. 29170.80"), ink, fill, border},
                                                       {QStringLiteral("Total Received"), QStringLiteral("Rs. 508200.00"), ink, fill, border},
                                                       {QStringLiteral("Total Invoiced"), QStringLiteral("Rs. 537370.80"), ink, fill, border}}));
        }) << 620;
        QTest::newRow("list heading") << Build([] {
            return new OpsCardWidget(ops::Row::heading(QStringLiteral("Transaction Ledger"), 10, 6));
        }) << 620;
        QTest::newRow("operations list") << Build([] {
            auto *list = new OpsCardList;
            ops::Card second = purchaseOrderCard();
            second.title = QStringLiteral("PO #11 - Lahore Paper Mills");
            list->setRows({ops::Row::ofCard(purchaseOrderCard()), ops::Row::ofCard(second)});
            list->setFixedHeight(240);
            return list;
        }) << 620;
        QTest::newRow("task cards") << Build([] {
            auto *list = new TaskList(10);
            list->setTasks({task(QStringLiteral("Migrate opening balances"), QStringLiteral("in progress"), QStringLiteral("2"),
                                 QStringLiteral("Bilal Haider"), QStringLiteral("2026-02-27")),
                            task(QStringLiteral("Integrate SMS alerts"), QStringLiteral("done"), QStringLiteral("5"),
                                 QStringLiteral("Sana Malik"), QString(), QStringLiteral("12"))});
            list->setFixedHeight(300);
            return list;
        }) << 600;
        QTest::newRow("selected task card") << Build([] {
            auto *list = new TaskList(10);
            TaskRef t = task(QStringLiteral("Train supervisors"), QStringLiteral("to do"), QStringLiteral("1"),
                             QStringLiteral("Amara Qureshi"), QStringLiteral("2026-03-07"));
            list->setTasks({t});
            // Selecting the task's id makes the list draw its card in the selected state.
            list->taskModel()->setSelectedId(t->id);
            list->setFixedHeight(160);
            return list;
        }) << 600;
        QTest::newRow("record card") << Build([] {
            auto *card = new RecordCardWidget;
            card->setCard(invoiceCard());
            return card;
        }) << 600;
        QTest::newRow("task inspector") << Build([] {
            auto *inspector = new TaskDetailsBottomSheet(task(QStringLiteral("Train supervisors"), QStringLiteral("to do"),
                                                              QStringLiteral("1"), QStringLiteral("Amara Qureshi"),
                                                              QStringLiteral("2026-03-07")));
            // The description's HTML is laid out on workers, in the HTML view's own way: the rest
            // of the inspector is the row here.
            inspector->findChild<tk::HtmlView *>()->hide();
            return inspector;
        }) << 620;
        QTest::newRow("drop-down, chosen") << Build([] {
            auto *field = new CustomDropDownTextField(
                {.hintText = QStringLiteral("Select Supplier *"),
                 .items = {{QStringLiteral("Karachi Office Supplies"), 1}, {QStringLiteral("Lahore Paper Mills"), 2}}});
            field->setValue(2);
            return field;
        }) << 420;
        QTest::newRow("drop-down, hint") << Build([] {
            return new CustomDropDownTextField(
                {.hintText = QStringLiteral("Select Supplier *"), .items = {{QStringLiteral("Karachi Office Supplies"), 1}}});
        }) << 420;
        QTest::newRow("drop-down of the shared style") << Build([] {
            auto *box = new QComboBox;
            box->addItems({QStringLiteral("General Procurement Item"), QStringLiteral("Stationery")});
            return box;
        }) << 420;
        // The entries carry mnemonic ampersands and tab-separated shortcut texts. The menu's fixed
        // width equals the row width of 260.
        QTest::newRow("menu with shortcuts") << Build([] {
            auto *menu = new QMenu;
            menu->addAction(QStringLiteral("&Undo\tCtrl+Z"));
            menu->addAction(QStringLiteral("Cu&t\tCtrl+X"));
            menu->addSeparator();
            menu->addAction(QStringLiteral("Select All\tCtrl+A"));
            menu->setFixedWidth(260);
            return menu;
        }) << 260;
        QTest::newRow("date box") << Build([] {
            return new OpsDateBox(QStringLiteral("PO Date: "), QDate(2027, 2, 5), QDate(2020, 1, 1), QDate(2030, 1, 1));
        }) << 420;
        QTest::newRow("text field with the eye") << Build([] {
            return new CustomTextField({.labelText = QStringLiteral("Password"), .isPassword = true, .isShowSuffixIcon = true});
        }) << 420;
        QTest::newRow("three-line text field") << Build([] {
            auto *field = new CustomTextField({.labelText = QStringLiteral("Description"),
                                               .textInputType = TextInputType::Multiline,
                                               .maxLines = 3});
            field->controller()->setText(QStringLiteral("The receipt printer at the second counter stops after every sale."));
            return field;
        }) << 420;
        QTest::newRow("app bar") << Build([] { return new CustomAppBar(QStringLiteral("Settings")); }) << 620;
        QTest::newRow("line item") << Build([] {
            return new TableItem(QStringLiteral("Receipt paper"), QStringLiteral("2"), QStringLiteral("pcs"),
                                 QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("Rs."));
        }) << 500;
        QTest::newRow("details header") << Build([] {
            auto *header = new DetailsHeader(14, 13, true);
            header->set(QStringLiteral("Annual maintenance"), QStringLiteral("Signed"), QColor(0x10, 0xB9, 0x81));
            return header;
        }) << 500;
        QTest::newRow("caption and value pairs") << Build([] {
            auto *card = new FieldPairsCard({{QStringLiteral("Invoice Date"), QStringLiteral("Due Date")}},
                                            QStringLiteral("pairs"));
            card->setValues(0, QStringLiteral("2026-02-15"), QStringLiteral("2026-03-15"));
            return card;
        }) << 500;
        QTest::newRow("comment") << Build([] {
            return new CommentCard({QStringLiteral("Checked against last month's figures."), {}, QStringLiteral("Omar Farooq"),
                                    QStringLiteral("18 Mar 2026")},
                                   {QStringLiteral("comment"), QStringLiteral("person"), QColor(0x9E, 0x9E, 0x9E), {}});
        }) << 500;
        QTest::newRow("language") << Build([] {
            return new LanguageCard({QStringLiteral("English"), QStringLiteral("en"), QStringLiteral("US")});
        }) << 420;
        QTest::newRow("module card") << Build([] {
            auto *card = new hub::ModuleCard(QStringLiteral("folder_special_outlined"), QStringLiteral("Project Portfolios"),
                                             QStringLiteral("Active client deliverables, progress %, and deadlines"),
                                             QStringLiteral("4 Active"), QColor(0x3B, 0x82, 0xF6));
            card->setFixedHeight(hub::CardGridLayout::cellHeight);
            return card;
        }) << 360;
        QTest::newRow("rail entry") << Build([] {
            return new hub::RailItem(QStringLiteral("receipt_long"), QStringLiteral("Invoices & Billing"), false);
        }) << 240;
        QTest::newRow("selected rail entry") << Build([] {
            return new hub::RailItem(QStringLiteral("grid_view_rounded"), QStringLiteral("Overview Hub"), true);
        }) << 240;
        QTest::newRow("drawer tile") << Build([] {
            return new hub::DrawerTile(QStringLiteral("point_of_sale"), QStringLiteral("POS Terminal"),
                                       QColor(0xD4, 0xAF, 0x37), Qt::white);
        }) << 300;
        QTest::newRow("pillar heading") << Build([] {
            return new hub::PillarHeading(QStringLiteral("Commercial CRM & Billing"),
                                          QStringLiteral("Invoicing, Quotes, Contracts, Proposals & Customer Orders"));
        }) << 900;
        // At 45 pixels, the page is no wider than the lone button.
        QTest::newRow("settings button") << Build([] { return new ActionButtonIconWidget({}); }) << 45;
        QTest::newRow("floating button") << Build([] {
            // The button is placed inside a page of fixed height 90, and that page is the row that
            // gets mirrored.
            auto *page = new QWidget;
            page->setFixedHeight(90);
            (new CustomFAB(QStringLiteral("Create PO"), QStringLiteral("add_shopping_cart"), {}))->placeIn(page);
            return page;
        }) << 500;
        QTest::newRow("assistant chat") << Build([] {
            auto *screen = new VynChatScreen;
            screen->messages->append({QStringLiteral("Which invoices are overdue?"), true});
            screen->messages->append({QStringLiteral("25 invoices are overdue, Rs. 5,244,016.01 in all. The oldest:\n"
                                                     "- INV-2025-0002, Ravi Foods (Pvt.) Ltd.: Rs. 58,648.72"),
                                      false});
            screen->setFixedHeight(420);
            return screen;
        }) << 620;
        QTest::newRow("counter button") << Build([] {
            return new pos::PosButton(QStringLiteral("posCheckoutButton"), QStringLiteral("Complete & Print Receipt (F4)"),
                                      QStringLiteral("check"), QColor(0x16, 0xA3, 0x4A), Qt::white,
                                      pos::PosButton::Look::Filled, 48);
        }) << 380;
    }

    // Arabic as the user chose it: its table and the right-to-left layout; a text from the server
    // or a figure in the row keeps its own direction, so it reads left to right as written.
    void aServerTextOrFigureReadsAsWrittenInArabic_data()
    {
        QTest::addColumn<Build>("build");
        // Each row gives a builder and the strings that must each appear, unreversed, within some
        // text run read from the Arabic layout.
        QTest::addColumn<QStringList>("asWritten");

        QTest::newRow("purchase order") << Build([] {
            return opsCard(ProcurementScreen::purchaseOrderRow(
                map(R"({"id":12,"supplier_name":"Faisal Packaging Co.","po_date":"2026-03-10","status":"cancelled","total":"9625.00"})"),
                QStringLiteral("Rs.")));
        }) << QStringList{"#12", "Faisal Packaging Co.", "2026-03-10", "Rs. 9625.00"};
        QTest::newRow("supplier") << Build([] {
            return opsCard(ProcurementScreen::supplierRow(
                map(R"({"company_name":"Sialkot Leather Co.","phone":"+92 300 1112223","vat_number":"NTN-9"})")));
        }) << QStringList{"Sialkot Leather Co.", "+92 300 1112223", "NTN-9"};
        QTest::newRow("store order") << Build([] {
            return opsCard(OrdersScreen::orderRow(
                map(R"({"display_id":"ORD-0040","order_date":"2026-03-15","company_name":"Indus Textiles Ltd.","order_value":"62500.00"})"),
                QStringLiteral("Rs.")));
        }) << QStringList{"ORD-0040", "2026-03-15", "Indus Textiles Ltd.", "Rs. 62500.00"};
        QTest::newRow("ledger line") << Build([] {
            return opsCard(KhataScreen::statementRow(
                map(R"({"type":"invoice","description":"Counter sale - INV-1001","date":"2025-12-10","debit":"1509.91","running_balance":"1509.91"})"),
                QStringLiteral("Rs.")));
        }) << QStringList{"+ Rs. 1509.91", "Rs. 1509.91", "2025-12-10"};
        QTest::newRow("payment card") << Build([] {
            Payment payment;
            payment.id = QStringLiteral("5");
            payment.amount = QStringLiteral("2500");
            payment.paymentDate = QStringLiteral("2026-01-04");
            return recordCard(PaymentCard::contentOf(payment, QStringLiteral("Rs.")));
        }) << QStringList{"#5", "Rs.2500"};
        QTest::newRow("ticket card") << Build([] {
            Ticket ticket;
            ticket.title = QStringLiteral("Urdu names print as boxes on receipts.");
            ticket.createdAt = QStringLiteral("2026-03-18 10:15:00");
            return recordCard(TicketCard::contentOf(ticket));
        }) << QStringList{"Urdu names print as boxes on receipts.", "18 Mar 2026"};
        QTest::newRow("module badge") << Build([] {
            auto *card = new hub::ModuleCard(QStringLiteral("folder_special_outlined"), QStringLiteral("Project Portfolios"),
                                             QStringLiteral("Active client deliverables"), QStringLiteral("4 Active"),
                                             QColor(0x3B, 0x82, 0xF6));
            card->setFixedHeight(hub::CardGridLayout::cellHeight);
            return card;
        }) << QStringList{"4 Active"};
        QTest::newRow("label cut to a line") << Build([] {
            return new tk::ElidedLabel(QStringLiteral("Crescent Trading Co."));
        }) << QStringList{"Crescent Trading Co."};
        QTest::newRow("task card") << Build([] {
            auto *list = new TaskList(10);
            list->setTasks({task(QStringLiteral("Call Faisal Packaging Co."), QStringLiteral("review"), QStringLiteral("3"),
                                 QStringLiteral("Sana Malik"), QStringLiteral("2026-03-03"))});
            list->setFixedHeight(120);
            return list;
        }) << QStringList{"Call Faisal Packaging Co.", "Scope the rollout . Agreed at the weekly review.", "2026-03-03"};
    }

    void aServerTextOrFigureReadsAsWrittenInArabic()
    {
        QFETCH(Build, build);
        QFETCH(QStringList, asWritten);
        // Every row of this test is laid out at 620 pixels.
        const QStringList read = readTexts(laidOut(build, 620, Qt::RightToLeft, Language::Arabic));
        for (const QString &text : asWritten)
            QVERIFY2(std::any_of(read.begin(), read.end(), [&](const QString &r) { return r.contains(text); }),
                     qPrintable(QStringLiteral("\"%1\" is not read as written in:\n").arg(text) + read.join(QLatin1Char('\n'))));
    }

    // A server's text too long for its place is cut at its own end: an English product name
    // inside an Arabic row ends in the ellipsis, at its right.
    void aCutServerTextEndsWhereItReads_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("beginning");

        QTest::newRow("counter cart line") << Build([] {
            // The model keeps a pointer to the cart, so the cart is static to outlive both the
            // lambda and the list built from it.
            static const QList<CartItem> cart{
                {7, QStringLiteral("Green Tea Jasmine 30 Bags (Pack of 6) with Honey Lemon"), tk::Decimal(320), QStringLiteral("box")}};
            auto *list = new pos::CartList;
            list->setItemDelegate(new pos::CartLineDelegate(list));
            auto *model = new pos::CartModel(&cart, list);
            model->setCurrency(QStringLiteral("Rs."));
            model->reset();
            list->setModel(model);
            list->setFixedSize(420, pos::CartLineDelegate::lineHeight);
            return list;
        }) << QStringLiteral("Green Tea");
        QTest::newRow("counter product card") << Build([] {
            auto *list = new pos::CatalogueList;
            list->setItemDelegate(new pos::ProductCardDelegate(list));
            auto *model = new pos::CatalogueModel(list);
            boost::json::value outline;
            // The catalogue text holds a single product whose title is far longer than the
            // 380-pixel card can show.
            model->setCatalogue(*pos::Catalogue::read(
                R"({"success":true,"data":[{"id":7,"title":"Green Tea Jasmine 30 Bags (Pack of 6) with Honey Lemon and Mint Leaves","barcode":"8961180000254","rate":"320","unit_type":"box","stock_quantity":173}]})",
                outline));
            model->setCurrency(QStringLiteral("Rs."));
            list->setModel(model);
            // The list is sized to hold exactly one product card and its gap.
            list->setFixedSize(380, pos::ProductCardDelegate::cardHeight + pos::ProductCardDelegate::gap);
            return list;
        }) << QStringLiteral("Green Tea");
        QTest::newRow("label cut to a line") << Build([] {
            auto *label = new tk::ElidedLabel(QStringLiteral("Crescent Trading Company of Lahore and Karachi"));
            label->setFixedWidth(160);
            return label;
        }) << QStringLiteral("Crescent");
    }

    void aCutServerTextEndsWhereItReads()
    {
        QFETCH(Build, build);
        QFETCH(QString, beginning);
        const QStringList read = readTexts(laidOut(build, 620, Qt::RightToLeft, Language::Arabic));
        const auto cut = std::find_if(read.begin(), read.end(), [&](const QString &r) { return r.contains(beginning); });
        QVERIFY2(cut != read.end(), qPrintable(read.join(QLatin1Char('\n'))));
        // startsWith shows the text was not cut at its beginning. U+2026, the horizontal ellipsis,
        // must end the run, so it appears at the right of the English text.
        QVERIFY2(cut->startsWith(beginning) && cut->endsWith(QChar(0x2026)), qPrintable(*cut));
    }

    // Rows whose icons that are not their own mirror image all point along the row: a chevron,
    // the arrow of a sub-task into its title.
    void anIconAlongTheRowPointsTheOtherWayRightToLeft_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<int>("width");

        QTest::newRow("sub-task card") << Build([] {
            auto *list = new TaskList(10);
            list->setTasks({task(QStringLiteral("Integrate SMS alerts"), QStringLiteral("done"), QStringLiteral("5"),
                                 QStringLiteral("Sana Malik"), QString(), QStringLiteral("12"))});
            list->setFixedHeight(160);
            return list;
        }) << 600;
        QTest::newRow("settings entry") << Build([] {
            return new MenuItems(QStringLiteral("assets/images/user.svg"), QStringLiteral("Profile"), {});
        }) << 500;
    }

    // An icon laid out right to left is the mirror image of the same icon left to right: either
    // it is its own mirror image, or it is drawn mirrored.
    void anIconAlongTheRowPointsTheOtherWayRightToLeft()
    {
        QFETCH(Build, build);
        QFETCH(int, width);
        QImage leftToRight, rightToLeft;
        // Only the left to right layout's marks locate the icons. The right to left layout is used
        // only for its picture.
        const QList<testing::Mark> marks = laidOut(build, width, Qt::LeftToRight, Language::English, &leftToRight);
        laidOut(build, width, Qt::RightToLeft, Language::English, &rightToLeft);
        int pointing = 0;
        for (const testing::Mark &mark : marks) {
            // Only text marks with no text are taken as icons here. Every other mark is skipped.
            if (mark.kind != testing::Mark::Kind::Text || !mark.text.isEmpty())
                continue;
            const QRect box = mark.box.toAlignedRect();
            const QImage icon = leftToRight.copy(box);
            const QImage mirror = icon.mirrored(true, false);
            // The mirrored place keeps the top and size and flips x. At width 500, a box spanning
            // columns 20 to 43 is looked for at columns 456 to 479.
            const QImage shown = rightToLeft.copy(QRect(width - 1 - box.right(), box.top(), box.width(), box.height()));
            // An icon that is its own mirror image but for a few pixels' shading points nowhere.
            QImage ground(icon.size(), icon.format());
            // The ground is the icon's size filled with its top-left pixel, so distance(icon,
            // ground) measures how much the icon differs from plain background.
            ground.fill(icon.pixel(0, 0));
            // The icon is skipped when its mirror is over ten times closer than the ground. A
            // mirror distance of 300 against a ground distance of 5000 gives 3000 < 5000, so that
            // icon is skipped.
            if (distance(icon, mirror) * 10 < distance(icon, ground))
                continue;
            ++pointing;
            // The right to left copy must be nearer the mirrored icon than the unmirrored one.
            QVERIFY2(distance(shown, mirror) < distance(shown, icon),
                     qPrintable(QStringLiteral("the icon at (%1, %2) points the same way right to left: %3 from its mirror "
                                               "image, %4 from itself")
                                    .arg(box.x())
                                    .arg(box.y())
                                    .arg(distance(shown, mirror))
                                    .arg(distance(shown, icon))));
        }
        // At least one icon must point along the row, or the row checked nothing. On failure the
        // message lists the recorded marks.
        QVERIFY2(pointing > 0, qPrintable(testing::describe(marks)));
    }

    void everyRowIsTheMirrorImageOfItself()
    {
        QFETCH(Build, build);
        QFETCH(int, width);
        // Both layouts are English, at the same width. Only the direction differs.
        const QList<testing::Mark> leftToRight = laidOut(build, width, Qt::LeftToRight);
        const QList<testing::Mark> rightToLeft = laidOut(build, width, Qt::RightToLeft);
        QVERIFY(!leftToRight.isEmpty());
        // The left to right marks left over are those with no mirrored twin among the right to
        // left marks at this width. The message lists them and every right to left mark.
        const QList<testing::Mark> unmatched = testing::marksWithoutMirroredTwin(leftToRight, rightToLeft, width);
        QVERIFY2(unmatched.isEmpty(), qPrintable(QStringLiteral("drawn left to right without a mirrored twin:\n") +
                                                 testing::describe(unmatched) +
                                                 QStringLiteral("\nright to left:\n") + testing::describe(rightToLeft)));
        // Equal counts show the right to left layout draws nothing beyond the twins it was matched
        // on.
        QCOMPARE(rightToLeft.size(), leftToRight.size());
    }
};

QTEST_MAIN(RightToLeftTest)
#include "test_right_to_left.moc"
