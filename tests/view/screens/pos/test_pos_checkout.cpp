// Completing a sale at the counter: the request's body, every way it can fail, the replies that
// are a sale, the receipt in its variants, and a sale that completes after the counter closed.

#include "pos_fixture.h"

#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/controller/dashboard/dashboard_controller.h"
#include "data/repo/dashboard/dashboard_repo.h"
#include "data/services/api_client.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"
#include "tk/widgets/guarded_svg_picture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTcpServer>
#include <boost/json.hpp>

using postest::catalogue;
using postest::Counter;
using postest::product;
using postest::snackBars;

namespace {

// Tea at "150" and Biscuits at "99.5", both with the default unit "pcs" and stock 25, and barcodes
// "896001" and "896002". openWithCart bills Tea x 2 + Biscuits x 1 = 2 × 150 + 99.5 = 399.5, the
// "399.50" the failure tests expect to find still in the cash field.
const std::string kTwoProducts = "[" + product(1, "Tea", "150") + "," + product(2, "Biscuits", "99.5") + "]";

// A successful checkout reply around `data`, served once (times = 1). `status` lets a test send
// 201 as well as 200.
devserver::ScriptedReply sale(const std::string &data, int status = 200)
{
    return testing::reply(status, R"({"success":true,"message":"Sale completed.","data":)" + data + "}", 1);
}

// The counter with Tea x 2 and Biscuits x 1 in the cart.
bool openWithCart(Counter &c, QSize size = {1280, 720})
{
    c.world.server.script("pos/items", catalogue(kTwoProducts));
    if (!c.open(size))
        return false;
    c.clickAdd(0);
    c.clickAdd(0);
    c.clickAdd(1);
    return c.screen->cart.size() == 2;
}

QString shown(const QString &name)
{
    auto *label = tk::nav().view()->findChild<QLabel *>(name);
    return label && label->isVisible() ? label->text() : QStringLiteral("<none>");
}

// A minimal SVG of one 4×4 rectangle with no outside references. It is the QR code that the
// receipt is expected to draw.
const std::string kSvg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><rect width='4' height='4'/></svg>";

// The JSON text of a "thermal_slip" whose QR code is `svg`.
std::string slip(const std::string &svg)
{
    return boost::json::serialize(boost::json::object{{"fbr", boost::json::object{{"qr_svg", svg}}}});
}

// The four ways a receipt test sets up FBR: a registered controller with fbrEnabled on; a
// controller with it off while the stored key is on; only the stored key on; or neither.
enum class Fbr { ControllerOn, ControllerOffStoredOn, StoredOn, Nothing };

// The controller cases register a DashboardRepo over the world's API client and a
// DashboardController over that repo in tk::registry. Only then is the stored key written. Tests
// call this after openWithCart and before the checkout click, so the receipt sees the setting.
void setFbr(Counter &c, Fbr fbr)
{
    if (fbr == Fbr::ControllerOn || fbr == Fbr::ControllerOffStoredOn) {
        auto *repo = tk::registry().put(new DashboardRepo(c.world.api));
        auto *controller = tk::registry().put(new DashboardController(repo));
        controller->fbrEnabled = fbr == Fbr::ControllerOn;
    }
    if (fbr == Fbr::ControllerOffStoredOn || fbr == Fbr::StoredOn)
        c.world.store->setBool(SettingsKeys::fbrEnabled, true);
}

} // namespace

// Needed so that QTest::addColumn<Fbr> and QFETCH(Fbr, ...) can carry the enum through the test
// data.
Q_DECLARE_METATYPE(Fbr)

class PosCheckoutTest : public QObject {
    Q_OBJECT
private slots:
    // The view belongs to tk::nav(), not to the Counter, so it outlives each test function. Hiding
    // it keeps one test's window and overlays from taking the next test's clicks.
    void cleanup() { tk::nav().view()->hide(); }

    // Nothing is scripted for "pos/items" here, so the catalogue comes from the demo shop itself.
    // Product ids are read from the search results instead of being fixed.
    void theBodyIsTheCartInTheFieldOrder()
    {
        // The demo shop's own products, so its server checks the sale as a real one would.
        Counter c;
        QVERIFY(c.open());
        c.search("Toothbrush Medium");
        QVERIFY(c.waitForCatalogue());
        // The id is read only after the search has loaded, since products[0] holds the first card
        // of the current search.
        const qint64 brush = *c.screen->products[0].id;
        c.clickAdd(0);
        c.clickAdd(0);
        c.search("Lemon Soda 345ml");
        QVERIFY(c.waitForCatalogue());
        const qint64 soda = *c.screen->products[0].id;
        c.clickAdd(0);
        QTest::mouseClick(c.checkoutButton(), Qt::LeftButton);
        // On timeout, the joined error snack bars are printed, so a refused sale shows the
        // server's reason.
        QTRY_VERIFY2(c.receipt(), qPrintable(snackBars("errorSnackBar").join('|')));
        const auto sent = c.world.server.requestsTo("pos/checkout");
        QCOMPARE(sent.size(), size_t(1));
        // Fields are compared in this order. Quantities and rates travel as doubles ("2.0",
        // "150.0"). amount_paid and cash_tendered are both 2 × 150 + 99.5 = 399.5.
        const devserver::Fields expected{
            {"client_id", "1"},
            {"items", R"([{"item_id":)" + std::to_string(brush) +
                          R"(,"title":"Toothbrush Medium","quantity":2.0,"rate":150.0,"unit_type":"pcs"},)"
                          R"({"item_id":)" + std::to_string(soda) +
                          R"(,"title":"Lemon Soda 345ml","quantity":1.0,"rate":99.5,"unit_type":"can"}])"},
            {"discount_amount", "0.0"},
            {"amount_paid", "399.5"},
            {"cash_tendered", "399.5"},
            {"payment_method", "cash"},
            {"note", "Counter POS Sale"},
        };
        QCOMPARE(sent[0].form, expected);
        // rfind(..., 0) == 0 is a prefix test: the request must carry a bearer token from the
        // signed-in cashier.
        QVERIFY(sent[0].header("authorization").rfind("Bearer ", 0) == 0);
        postest::settle();
        QCOMPARE(shown("posReceiptCharged"), QStringLiteral("Rs. 399.50"));
        // The sale emptied the counter for the next customer.
        QVERIFY(c.screen->cart.isEmpty());
        // After a sale, discount and cash go back to "0" and the total to "Rs. 0.00", ready for
        // the next customer.
        QCOMPARE(c.screen->discountController->text(), QStringLiteral("0"));
        QCOMPARE(c.cashText(), QStringLiteral("0"));
        QCOMPARE(c.grandTotalText(), QStringLiteral("Rs. 0.00"));
        QVERIFY(c.checkoutButton()->isEnabled());
        QVERIFY(snackBars("errorSnackBar").isEmpty());
    }

    void titlesAndUnitsTravelAsJsonText()
    {
        Counter c;
        // Row 5 has a title with escaped quotes and a backslash and no unit. Row 6 has no title.
        // Both can still be added.
        c.world.server.script("pos/items", catalogue("[{\"id\":5,\"title\":\"Chai \\\"Doodh\\\" Patti\\\\1\",\"rate\":\"1\"},"
                                                     "{\"id\":6,\"rate\":\"2.25\",\"unit_type\":\"kg\"}]"));
        QVERIFY(c.open());
        c.clickAdd(0);
        c.clickAdd(1);
        // itemsJson() is parsed back with boost::json, so the escaping is checked by a round trip.
        // A missing unit becomes "pcs" and a missing title becomes "Item".
        const auto items = boost::json::parse(c.screen->itemsJson().toStdString());
        const auto &lines = items.as_array();
        QCOMPARE(std::string(lines[0].at("title").as_string()), std::string("Chai \"Doodh\" Patti\\1"));
        QCOMPARE(std::string(lines[0].at("unit_type").as_string()), std::string("pcs"));
        QCOMPARE(std::string(lines[1].at("title").as_string()), std::string("Item"));
        QCOMPARE(std::string(lines[1].at("unit_type").as_string()), std::string("kg"));
        QCOMPARE(lines[1].at("rate").as_double(), 2.25);
    }

    // The price billed is the price on the card: the digits the server wrote, also where a
    // double's nearest rounding of them would differ.
    void eachPriceIsBilledAsTheServerWroteIt_data()
    {
        QTest::addColumn<QString>("rate");  // as the catalogue sends it
        QTest::addColumn<QString>("card");  // the card's price
        QTest::addColumn<QString>("line");  // the cart line's total
        QTest::addColumn<QString>("wire");  // "rate" in "items" and "amount_paid"
        // The number 99.50 keeps its cents on the card and the line but travels as 99.5. A quoted
        // rate is billed like a number.
        QTest::newRow("a number with its cents") << "99.50" << "Rs. 99.50" << "Rs. 99.50" << "99.5";
        QTest::newRow("a text") << "\"1500.00\"" << "Rs. 1500.00" << "Rs. 1500.00" << "1500.0";
        // The card, the line and the wire all keep the server's digits exactly.
        QTest::newRow("more digits than a double keeps")
            << "96663937874039.71" << "Rs. 96663937874039.71" << "Rs. 96663937874039.71" << "96663937874039.71";
        // The card and the wire keep every digit. Only the cart line's total is shown to two
        // places, as "Rs. 0.10".
        QTest::newRow("a fraction beyond a double") << "0.1000000000000000055511151231257827"
                                                    << "Rs. 0.1000000000000000055511151231257827" << "Rs. 0.10"
                                                    << "0.1000000000000000055511151231257827";
    }
    // The rate is put into the JSON without quotes, so a row's text decides whether the catalogue
    // sends a number or a string.
    void eachPriceIsBilledAsTheServerWroteIt()
    {
        QFETCH(QString, rate);
        QFETCH(QString, card);
        QFETCH(QString, line);
        QFETCH(QString, wire);
        Counter c;
        c.world.server.script("pos/items",
                              catalogue(R"([{"id":9,"title":"Saffron","rate":)" + rate.toStdString() + "}]"));
        QVERIFY(c.open());
        QCOMPARE(c.catalogueModel()->index(0, 0).data(pos::CatalogueModel::PriceRole).toString(), card);
        c.clickAdd(0);
        QCOMPARE(c.cartModel()->index(0, 0).data(pos::CartModel::LineTotalRole).toString(), line);
        // body follows the field order of the first test: index 1 is "items" and index 3 is
        // "amount_paid". With one unit, amount_paid equals the rate.
        const auto body = c.screen->checkoutBody();
        QCOMPARE(body[1].second, R"([{"item_id":9,"title":"Saffron","quantity":1.0,"rate":)" + wire +
                                     R"(,"unit_type":"pcs"}])");
        QCOMPARE(body[3].second, wire);
    }

    void aFailedSaleKeepsTheCart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        // No server listens, so the request fails before any reply arrives.
        QTest::newRow("refused connection") << "refused" << 0 << "" << "No internet connection";
        // A 500 fails even though its body says success.
        QTest::newRow("server error") << "script" << 500 << R"({"success":true,"data":{}})" << "Server Error";
        QTest::newRow("refused by the server") << "script" << 422 << R"({"success":false,"message":"Cash short"})"
                                               << "Cash short";
        QTest::newRow("empty reply") << "script" << 200 << "" << "Could not complete transaction.";
        QTest::newRow("success false with a message") << "script" << 200
                                                      << R"({"success":false,"message":"Till closed"})" << "Till closed";
        QTest::newRow("success false without one") << "script" << 200 << R"({"success":false})" << "Checkout failed.";
        // A "true" string is not taken as success. Only a JSON true with non-null object data
        // completes a sale.
        QTest::newRow("success as text") << "script" << 200 << R"({"success":"true","data":{}})" << "Checkout failed.";
        QTest::newRow("no data") << "script" << 200 << R"({"success":true,"message":""})" << "Checkout failed.";
        QTest::newRow("data null") << "script" << 200 << R"({"success":true,"data":null})" << "Checkout failed.";
        // The message is matched as a prefix, so the parser's detail may follow it.
        QTest::newRow("not JSON") << "script" << 200 << "<html>gateway</html>"
                                  << "Checkout error: the reply is not valid JSON";
        QTest::newRow("not an object") << "script" << 200 << R"([{"success":true}])"
                                       << "Checkout error: the reply is an array, not an object";
    }
    void aFailedSaleKeepsTheCart()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        Counter c;
        QVERIFY(openWithCart(c));
        // Listening on port 0 gets a free port. Closing the server right after leaves a known port
        // where connections are refused.
        QTcpServer closed;
        if (kind == "refused") {
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            UrlContainer::domainUrl = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
            closed.close();
        } else {
            // Every other row scripts a single reply carrying its status and body.
            c.world.server.script("pos/checkout", testing::reply(status, body.toStdString(), 1));
        }
        // The cart is read before the click so the test can show that a failed sale leaves every
        // line as it was.
        const QStringList before = c.cartLines();
        QTest::mouseClick(c.checkoutButton(), Qt::LeftButton);
        // The test waits for processing to end rather than for a reply, because the refused case
        // never gets one.
        QTRY_VERIFY(!c.screen->isProcessing);
        const QStringList errors = snackBars("errorSnackBar");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith(message), qPrintable(errors[0]));
        QVERIFY(!c.receipt());
        QCOMPARE(c.cartLines(), before);
        // The cash field still shows the cart's 399.50, so the cashier can retry without typing it
        // again.
        QCOMPARE(c.cashText(), QStringLiteral("399.50"));
        QVERIFY(c.checkoutButton()->isEnabled());
        QVERIFY(!c.checkoutButton()->spinner()->isVisible());
    }

    // Tea and Biscuits are loaded, but nothing is added.
    void anEmptyCartIsReportedAndNothingIsSent()
    {
        Counter c;
        c.world.server.script("pos/items", catalogue(kTwoProducts));
        QVERIFY(c.open());
        // The empty cart is reported at once: no request, and processing never starts.
        QTest::mouseClick(c.checkoutButton(), Qt::LeftButton);
        QCOMPARE(snackBars("errorSnackBar"), QStringList{"Cart is empty. Please select products to bill."});
        QVERIFY(!c.screen->isProcessing);
        QCOMPARE(c.checkouts(), 0);
    }

    void aCreatedSaleIsASale_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        // A 201 reply counts as a completed sale just as a 200 does.
        QTest::newRow("201 created") << 201;
    }
    void aCreatedSaleIsASale()
    {
        QFETCH(int, status);
        Counter c;
        QVERIFY(openWithCart(c));
        c.world.server.script("pos/checkout", sale(R"({"display_id":"INV-77","amount_paid":"399.50"})", status));
        QTest::mouseClick(c.checkoutButton(), Qt::LeftButton);
        QTRY_VERIFY(c.receipt());
        QCOMPARE(shown("posReceiptInvoice"), QStringLiteral("Invoice INV-77"));
        QVERIFY(c.screen->cart.isEmpty());
        QVERIFY(snackBars("errorSnackBar").isEmpty());
    }

    void theReceiptShowsWhatTheReplySays_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<Fbr>("fbr");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("usin");    // "<none>": no FBR box
        QTest::addColumn<bool>("qr");
        QTest::addColumn<QString>("charged");
        QTest::addColumn<QString>("change");  // "<none>": no change row
        // A fiscal reply has change 0, which shows no change row, plus a USIN and a slip whose QR
        // is kSvg.
        const std::string fiscal = R"({"display_id":"INV-5","amount_paid":"399.50","change_return":0,)"
                                   R"("fbr_invoice_number":"1182042605140001","thermal_slip":)" +
                                   slip(kSvg) + "}";
        QTest::newRow("display id") << R"({"display_id":"INV-5","invoice_id":5,"amount_paid":"399.50"})" << Fbr::Nothing
                                    << "Invoice INV-5" << "<none>" << false << "Rs. 399.50" << "<none>";
        // Without display_id, the invoice is "#" + invoice_id. A numeric amount is shown as sent,
        // "399.5", not padded.
        QTest::newRow("invoice id only") << R"({"invoice_id":42,"amount_paid":399.5})" << Fbr::Nothing << "Invoice #42"
                                         << "<none>" << false << "Rs. 399.5" << "<none>";
        // A numeric display_id is shown without "#".
        QTest::newRow("numeric display id") << R"({"display_id":1234,"amount_paid":"1"})" << Fbr::Nothing
                                            << "Invoice 1234" << "<none>" << false << "Rs. 1" << "<none>";
        // When data is not an object, every field is blank: "Invoice #" and "Rs. ". The sale still
        // counts.
        QTest::newRow("data not an object") << R"("ok")" << Fbr::Nothing << "Invoice #" << "<none>" << false << "Rs. "
                                            << "<none>";
        QTest::newRow("data a list") << R"([1,2])" << Fbr::ControllerOn << "Invoice #" << "<none>" << false << "Rs. "
                                     << "<none>";
        QTest::newRow("change 50") << R"({"display_id":"INV-6","amount_paid":"450","change_return":50})" << Fbr::Nothing
                                   << "Invoice INV-6" << "<none>" << false << "Rs. 450" << "Rs. 50";
        // Change given as a string is shown with its own digits.
        QTest::newRow("change as text") << R"({"display_id":"INV-6","amount_paid":"450","change_return":"50.00"})"
                                        << Fbr::Nothing << "Invoice INV-6" << "<none>" << false << "Rs. 450"
                                        << "Rs. 50.00";
        // 1500.00 and 99.50 keep their written cents even though they are JSON numbers.
        QTest::newRow("amounts that are numbers with their cents")
            << R"({"display_id":"INV-7","amount_paid":1500.00,"change_return":99.50})" << Fbr::Nothing << "Invoice INV-7"
            << "<none>" << false << "Rs. 1500.00" << "Rs. 99.50";
        // Change that is not a number, or that is negative, shows no change row.
        QTest::newRow("change not a number") << R"({"display_id":"INV-6","amount_paid":"450","change_return":"none"})"
                                             << Fbr::Nothing << "Invoice INV-6" << "<none>" << false << "Rs. 450"
                                             << "<none>";
        QTest::newRow("change negative") << R"({"display_id":"INV-6","amount_paid":"450","change_return":-5})"
                                         << Fbr::Nothing << "Invoice INV-6" << "<none>" << false << "Rs. 450" << "<none>";
        QTest::newRow("FBR on by the controller") << QString::fromStdString(fiscal) << Fbr::ControllerOn << "Invoice INV-5"
                                                  << "USIN: 1182042605140001" << true << "Rs. 399.50" << "<none>";
        QTest::newRow("FBR on by the stored key") << QString::fromStdString(fiscal) << Fbr::StoredOn << "Invoice INV-5"
                                                  << "USIN: 1182042605140001" << true << "Rs. 399.50" << "<none>";
        // A controller that is present and off wins over a stored key that is on.
        QTest::newRow("the controller's off wins") << QString::fromStdString(fiscal) << Fbr::ControllerOffStoredOn << "Invoice INV-5" << "<none>"
                                                   << false << "Rs. 399.50" << "<none>";
        QTest::newRow("FBR off") << QString::fromStdString(fiscal) << Fbr::Nothing << "Invoice INV-5" << "<none>" << false << "Rs. 399.50"
                                 << "<none>";
        // The USIN is shown even with no QR code.
        QTest::newRow("USIN without a QR code") << R"({"display_id":"INV-5","amount_paid":"1","fbr_invoice_number":"U1"})"
                                                << Fbr::ControllerOn << "Invoice INV-5" << "USIN: U1" << false << "Rs. 1"
                                                << "<none>";
        // Whitespace before "<svg" is accepted and the QR code is still drawn.
        QTest::newRow("QR code after blanks")
            << QString::fromStdString(R"({"display_id":"INV-5","amount_paid":"1","fbr_invoice_number":"U1","thermal_slip":)" +
                                      slip("  \n " + kSvg) + "}")
            << Fbr::ControllerOn << "Invoice INV-5" << "USIN: U1" << true << "Rs. 1" << "<none>";
        // An SVG that refers to an outside image is not drawn.
        QTest::newRow("QR code that loads from outside")
            << QString::fromStdString(R"({"display_id":"INV-5","amount_paid":"1","fbr_invoice_number":"U1","thermal_slip":)" +
                                      slip("<svg xmlns='http://www.w3.org/2000/svg'><image href='http://qr.example/x.png'/></svg>") + "}")
            << Fbr::ControllerOn << "Invoice INV-5" << "USIN: U1" << false << "Rs. 1" << "<none>";
        QTest::newRow("QR text not SVG")
            << R"({"display_id":"INV-5","amount_paid":"1","fbr_invoice_number":"U1","thermal_slip":{"fbr":{"qr_svg":"data:image/png;base64,AAAA"}}})"
            << Fbr::ControllerOn << "Invoice INV-5" << "USIN: U1" << false << "Rs. 1" << "<none>";
        // A QR code without a USIN shows neither the FBR box nor the picture.
        QTest::newRow("QR code without a USIN")
            << QString::fromStdString(R"({"display_id":"INV-5","amount_paid":"1","thermal_slip":)" + slip(kSvg) + "}")
            << Fbr::ControllerOn << "Invoice INV-5" << "<none>" << false << "Rs. 1" << "<none>";
        // When "fbr" is a string instead of an object, there is no QR, but the USIN is still
        // shown.
        QTest::newRow("slip of the wrong shape")
            << R"({"display_id":"INV-5","amount_paid":"1","fbr_invoice_number":"U1","thermal_slip":{"fbr":"<svg/>"}})"
            << Fbr::ControllerOn << "Invoice INV-5" << "USIN: U1" << false << "Rs. 1" << "<none>";
    }
    void theReceiptShowsWhatTheReplySays()
    {
        QFETCH(QString, data);
        QFETCH(Fbr, fbr);
        QFETCH(QString, invoice);
        QFETCH(QString, usin);
        QFETCH(bool, qr);
        QFETCH(QString, charged);
        QFETCH(QString, change);
        Counter c;
        QVERIFY(openWithCart(c));
        // The FBR setting is applied after the cart is filled and before the click, so the receipt
        // reads it.
        setFbr(c, fbr);
        c.world.server.script("pos/checkout", sale(data.toStdString()));
        QTest::mouseClick(c.checkoutButton(), Qt::LeftButton);
        QTRY_VERIFY(c.receipt());
        postest::settle();
        QCOMPARE(shown("posReceiptTitle"), QStringLiteral("Sale Completed!"));
        QCOMPARE(shown("posReceiptInvoice"), invoice);
        QCOMPARE(shown("posReceiptUsin"), usin);
        auto *picture = c.receipt()->findChild<tk::GuardedSvgPicture *>("posReceiptQr");
        // qr is true only if the picture exists, is visible and has actually drawn.
        QCOMPARE(picture && picture->isVisible() && picture->isDrawn(), qr);
        if (qr)
            QCOMPARE(picture->size(), QSize(110, 110));
        QCOMPARE(shown("posReceiptCharged"), charged);
        QCOMPARE(shown("posReceiptChange"), change);
        // However odd the reply, the sale went through: the cart is empty and nothing failed.
        QVERIFY(c.screen->cart.isEmpty());
        QVERIFY(snackBars("errorSnackBar").isEmpty());
    }

    // The demo shop with only the stored key on: the whole FBR path against the local server.
    void theDemoShopRegistersTheSaleWithFbr()
    {
        Counter c;
        QVERIFY(c.open());
        c.world.store->setBool(SettingsKeys::fbrEnabled, true);
        c.search("Lemon Soda 345ml");
        QVERIFY(c.waitForCatalogue());
        // The search for "Lemon Soda 345ml" returns 3 cards. Row 0 is billed at 99.5, so two units
        // make 199.00.
        QCOMPARE(c.catalogueModel()->rowCount(), 3);
        c.clickAdd(0);
        c.clickAdd(0);
        QCOMPARE(c.grandTotalText(), QStringLiteral("Rs. 199.00"));
        // F4 on the screen completes the sale, the same as the button whose label names F4.
        QTest::keyClick(c.screen, Qt::Key_F4);
        QTRY_VERIFY(c.receipt());
        postest::settle();
        QVERIFY(shown("posReceiptInvoice").startsWith("Invoice INV-POS-"));
        QVERIFY(shown("posReceiptUsin").startsWith("USIN: 118204"));
        auto *picture = c.receipt()->findChild<tk::GuardedSvgPicture *>("posReceiptQr");
        QVERIFY(picture && picture->isDrawn());
        QCOMPARE(shown("posReceiptCharged"), QStringLiteral("Rs. 199.00"));
        QCOMPARE(shown("posReceiptChange"), QStringLiteral("<none>"));
        // The units left the shelf.
        tk::nav().closeTopOverlay();
        // before is taken from the list the screen still holds from the search before the sale.
        // The new search must show exactly 2 fewer in stock.
        const qint64 before = c.screen->products[0].stock.toInt64().value_or(-1);
        c.search("Lemon Soda 345ml");
        QVERIFY(c.waitForCatalogue());
        QCOMPARE(c.screen->products[0].stock.toInt64().value_or(-1), before - 2);
    }

    void copyIdCopiesAndTheReceiptStaysUntilNewSale()
    {
        Counter c;
        QVERIFY(openWithCart(c));
        c.world.server.script("pos/checkout", sale(R"({"invoice_id":42,"amount_paid":"399.50"})"));
        QTest::mouseClick(c.checkoutButton(), Qt::LeftButton);
        QTRY_VERIFY(c.receipt());
        postest::settle();
        // The clipboard is cleared first so the compared text must come from the copy button.
        auto *copy = c.receipt()->findChild<QAbstractButton *>("posReceiptCopyButton");
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(copy, Qt::LeftButton);
        QTest::mouseClick(copy, Qt::LeftButton);
        // The copied text is "#" + invoice_id. Copying twice gives two success snack bars and
        // leaves the receipt open.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("#42"));
        QCOMPARE(snackBars("successSnackBar"),
                 (QStringList{"Invoice ID copied to clipboard!", "Invoice ID copied to clipboard!"}));
        QVERIFY(c.receipt()->isVisible());
        // Enter on the opened receipt is "New Sale".
        QTest::keyClick(c.receipt()->findChild<QAbstractButton *>("posReceiptNewSaleButton"), Qt::Key_Return);
        QTRY_VERIFY(!c.receipt());
        QVERIFY(!tk::nav().isDialogOpen());
    }

    void aTapOutsideClosesTheReceipt()
    {
        Counter c;
        QVERIFY(openWithCart(c));
        c.world.server.script("pos/checkout", sale(R"({"display_id":"INV-1","amount_paid":"399.50"})"));
        QTest::mouseClick(c.checkoutButton(), Qt::LeftButton);
        QTRY_VERIFY(tk::nav().isDialogOpen());
        QWidget *layer = tk::nav().view()->findChild<QWidget *>("dialogLayer");
        // (5, 5) is near the corner of the dialog layer, so the click lands outside the receipt
        // card.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!tk::nav().isDialogOpen());
    }

    void theCounterSpeaksTheLanguageButShowsServerTextsAsSent()
    {
        // The Counter is built first, because creating a test world clears translation tables.
        // Tables added before it would be lost.
        Counter c; // first: a new test world starts without tables
        auto &t = tk::Translations::instance();
        t.addTable("fr_FR", {{"Total Payable:", "Total à payer :"},
                             {"Complete & Print Receipt (F4)", "Valider et imprimer le reçu (F4)"},
                             {"Barcode:", "Code-barres :"},
                             {"Stock:", "Stock :"},
                             {"Not for sale: no valid id or price", "Non vendable : identifiant ou prix invalide"},
                             {"Sale Completed!", "Vente terminée !"},
                             {"Invoice", "Facture"},
                             {"Total Charged:", "Total facturé :"},
                             // Server texts: never looked up.
                             {"Tea", "Thé"},
                             {"pcs", "pièces"},
                             {"INV-7", "FAC-7"}});
        // The test expects setLanguage("fr") to use the "fr_FR" table.
        t.setLanguage("fr");
        // The second row has no id, so it is marked not for sale. It also has no barcode, stock or
        // unit.
        c.world.server.script("pos/items", catalogue("[" + product(1, "Tea", "150") + R"(,{"title":"Tea","rate":"1"}])"));
        QVERIFY(c.open());
        QCOMPARE(c.find<QLabel>("posTotalCaption")->text(), QStringLiteral("Total à payer :"));
        QCOMPARE(c.checkoutButton()->accessibleName(), QStringLiteral("Valider et imprimer le reçu (F4)"));
        const QAbstractItemModel *cards = c.catalogueModel();
        // Server titles and units stay as sent: "Tea" and "pcs" are not replaced by their table
        // entries.
        QCOMPARE(cards->index(0, 0).data(Qt::DisplayRole).toString(), QStringLiteral("Tea"));
        QCOMPARE(cards->index(0, 0).data(pos::CatalogueModel::SubtitleRole).toString(),
                 QStringLiteral("Code-barres : 896001 | Stock : 25 pcs"));
        QCOMPARE(cards->index(1, 0).data(pos::CatalogueModel::SubtitleRole).toString(),
                 QStringLiteral("Code-barres : - | Stock : 0  | Non vendable : identifiant ou prix invalide"));
        c.clickAdd(0);
        c.world.server.script("pos/checkout", sale(R"({"display_id":"INV-7","amount_paid":"150.00"})"));
        QTest::keyClick(c.screen, Qt::Key_F4);
        QTRY_VERIFY(c.receipt());
        postest::settle();
        QCOMPARE(shown("posReceiptTitle"), QStringLiteral("Vente terminée !"));
        // "Invoice" is translated, but the server's "INV-7" is shown as sent.
        QCOMPARE(shown("posReceiptInvoice"), QStringLiteral("Facture INV-7"));
        QCOMPARE(shown("posReceiptChargedCaption"), QStringLiteral("Total facturé :"));
        QCOMPARE(shown("posReceiptCharged"), QStringLiteral("Rs. 150.00"));
    }

    void aSaleThatCompletesAfterTheCounterClosedIsAnnounced_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("success");
        QTest::addColumn<QString>("error");
        // After the counter has closed, a late success is announced as a snack bar of the title
        // and the invoice line, joined by a newline.
        QTest::newRow("accepted") << R"({"success":true,"data":{"display_id":"INV-31","amount_paid":"399.50"}})"
                                  << "Sale Completed!\nInvoice INV-31" << "";
        QTest::newRow("accepted, invoice id only") << R"({"success":true,"data":{"invoice_id":31}})"
                                                   << "Sale Completed!\nInvoice #31" << "";
        // A late refusal shows the server's message as an error.
        QTest::newRow("refused") << R"({"success":false,"message":"Till closed"})" << "" << "Till closed";
    }
    void aSaleThatCompletesAfterTheCounterClosedIsAnnounced()
    {
        QFETCH(QString, body);
        QFETCH(QString, success);
        QFETCH(QString, error);
        Counter c;
        QVERIFY(openWithCart(c));
        // The 500 ms delay lets the test leave the counter before the checkout reply arrives.
        devserver::ScriptedReply slow = testing::reply(200, body.toStdString(), 1);
        slow.delayMs = 500;
        c.world.server.script("pos/checkout", slow);
        QTest::mouseClick(c.checkoutButton(), Qt::LeftButton);
        // A QPointer becomes null when the screen is destroyed, so the test can wait for the
        // counter to close.
        QPointer<PosScreen> counter = c.screen;
        tk::nav().back();
        QTRY_VERIFY(!counter);
        // The test waits until the API client has logged 2 calls, taking that as the checkout
        // reply having arrived after the screen was gone.
        QTRY_COMPARE(int(c.world.api->apiLogs.size()), 2);
        postest::settle();
        // No receipt is opened for a counter that no longer exists. Only the snack bars report the
        // result.
        QVERIFY(!tk::nav().isDialogOpen());
        QCOMPARE(snackBars("successSnackBar"), success.isEmpty() ? QStringList() : QStringList{success});
        QCOMPARE(snackBars("errorSnackBar"), error.isEmpty() ? QStringList() : QStringList{error});
    }
};

// Builds the application the widgets need and runs each private slot, with its _data rows, in
// order.
QTEST_MAIN(PosCheckoutTest)
#include "test_pos_checkout.moc"
