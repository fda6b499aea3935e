/*
 * Checks the tk::json record layer: how a parsed value becomes text through textForm, how schema
 * tables read and write record structs under a lenient or a strict discipline, and how a Document
 * keeps each number as it was written. Each record describes itself through a static schema() that
 * builds its field table once in a function-local static and returns it by reference. read, write
 * and parseAs take that table for the type. The data-driven slots pair a _data function, which
 * adds rows, with a body that takes them back through QFETCH.
 */
#include "tk/record.h"

#include <QTest>
#include <boost/json/serialize.hpp>

using namespace tk::json;

namespace {
// A one-field lenient record, used on its own and as the element type of Envelope's list and
// record fields. Its leniency is why a strict Envelope still accepts {"name": 3} as the text "3".
struct Item {
    Text name;
    static const Schema<Item> &schema()
    {
        // Built on the first call and shared by every later read and write of Item.
        static const Schema<Item> s{Discipline::Lenient, {text("name", &Item::name)}};
        return s;
    }
};

// The same record under both disciplines.
template <Discipline D>
struct Envelope {
    std::optional<bool> success;
    Text id;
    std::optional<QList<Item>> items;
    std::optional<Item> first;
    static const Schema<Envelope> &schema()
    {
        // The order of this table is the order in which write emits keys, as
        // writersKeepTheTableOrderAndOmitNullRecords checks.
        static const Schema<Envelope> s{D,
                                        {flag("success", &Envelope::success), text("id", &Envelope::id),
                                         list("items", &Envelope::items), record("first", &Envelope::first)}};
        return s;
    }
};
using Lenient = Envelope<Discipline::Lenient>;
using Strict = Envelope<Discipline::Strict>;

struct Base {
    Text a;
    static const Schema<Base> &schema()
    {
        // Strict, so a wrong type under "a" fails a Derived read too, even though Derived only
        // adds a text-or-null field.
        static const Schema<Base> s{Discipline::Strict, {text("a", &Base::a)}};
        return s;
    }
};
struct Derived : Base {
    QString word;
    static const Schema<Derived> &schema()
    {
        // The Derived table is the Base fields passed through inherit, followed by its own. A
        // Derived read therefore takes "a" under Base's rule, and "word" through textOrNullWord,
        // which the test shows reads an absent key as "null" and a number as its digits.
        static const Schema<Derived> s{Discipline::Strict,
                                       inherit<Derived>(Base::schema()) +
                                           std::vector<Field<Derived>>{textOrNullWord("word", &Derived::word)}};
        return s;
    }
};
} // namespace

class JsonRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void textForms_data()
    {
        // Rows pair JSON text with its expected textForm. A number with a fraction part keeps ".0"
        // even when its value is whole, integers keep their digits, strings lose their quotes, and
        // arrays and objects come out compact in their own key order.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << "17" << "17";
        QTest::newRow("fraction") << "12.5" << "12.5";
        // The value is whole, so the written zeros collapse to one: 1500.00 gives 1500.0.
        QTest::newRow("whole fraction") << "1500.00" << "1500.0";
        QTest::newRow("negative") << "-2.5" << "-2.5";
        QTest::newRow("exponent whole") << "1e2" << "100.0";
        // The shortest digits of the value, written out in plain digits at every magnitude.
        QTest::newRow("large") << "1e21" << "1000000000000000000000.0";
        QTest::newRow("tiny") << "1.5e-7" << "0.00000015";
        QTest::newRow("negative tiny") << "-1e-7" << "-0.0000001";
        QTest::newRow("large, not its binary digits") << "7.47708026876817e20" << "747708026876817000000.0";
        QTest::newRow("large with a fraction's digits") << "1.2345678901234566e25" << "12345678901234566000000000.0";
        QTest::newRow("beyond 64 bits, written whole") << "123456789012345678901234" << "123456789012345678901234";
        QTest::newRow("one millionth") << "0.000001" << "0.000001";
        QTest::newRow("digits both sides") << "123456.789e-3" << "123.456789";
        QTest::newRow("zero") << "0.0" << "0.0";
        QTest::newRow("negative zero") << "-0.0" << "-0.0";
        // Seventeen significant digits followed by 292 zeros make the 309 integer digits of about
        // 1.8e308, then ".0".
        QTest::newRow("largest double") << "1.7976931348623157e308" << "17976931348623157" + QString(292, QLatin1Char('0')) + ".0";
        // 323 zeros after the point put the 5 in the 324th decimal place, matching the exponent
        // -324.
        QTest::newRow("smallest step of a double") << "5e-324" << "0." + QString(323, QLatin1Char('0')) + "5";
        QTest::newRow("shortest") << "0.1" << "0.1";
        // 2^64 - 1 stays an integer, with no ".0".
        QTest::newRow("big integer") << "18446744073709551615" << "18446744073709551615";
        QTest::newRow("true") << "true" << "true";
        QTest::newRow("string") << "\"1500.00\"" << "1500.00";
        QTest::newRow("array") << "[1, 2.0, \"x\"]" << "[1,2.0,\"x\"]";
        QTest::newRow("object") << "{\"b\": 1, \"a\": null}" << "{\"b\":1,\"a\":null}";
    }
    void textForms()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        QCOMPARE(textForm(parse(json)), text);
    }

    // A byte-order mark inside a value is a character like any other, also at its start.
    void stringsKeepByteOrderMarks_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        // The three UTF-8 bytes of U+FEFF. The rows place them where a decoder that strips a
        // leading mark would lose them.
        const QByteArray bom("\xEF\xBB\xBF");
        const QString mark(QChar(0xFEFF));
        QTest::newRow("only a mark") << "\"" + bom + "\"" << mark;
        QTest::newRow("a mark first") << "\"" + bom + "ok\"" << mark + "ok";
        QTest::newRow("two marks first") << "\"" + bom + bom + "\"" << mark + mark;
        QTest::newRow("a mark last") << "\"ok" + bom + "\"" << "ok" + mark;
        QTest::newRow("as an escape") << QByteArray(R"("\uFEFF")") << mark;
        QTest::newRow("in a list") << "[\"" + bom + "\"]" << "[\"" + mark + "\"]";
    }
    void stringsKeepByteOrderMarks()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        // Parses the raw bytes through a string_view, so the UTF-8 reaches the parser as sent and
        // not through a QString.
        const bj::value v = parse(std::string_view(json.constData(), size_t(json.size())));
        QCOMPARE(textForm(v), text);
        // The same value read as Item's "name" field must keep the mark too, not only textForm.
        const bj::value record = bj::object{{"name", v}};
        QCOMPARE(read<Item>(record).name, Text(text));
    }

    void lenientTakesTheTextOfAnyValue()
    {
        // success holds a string, id a number and items an object. Under Lenient none of these
        // fails the read.
        const auto r = parseAs<Lenient>(QStringLiteral(R"({"success": "true", "id": 5, "items": {"x": 1}})"));
        QCOMPARE(r.success, std::optional<bool>(false)); // only the boolean true counts
        // A number read into a text field gives its textForm.
        QCOMPARE(r.id, Text(QStringLiteral("5")));
        QVERIFY(!r.items); // not an array: null, no failure
        QVERIFY(!r.first);
        // An empty object reads the flag as false rather than absent, while the text stays empty.
        const auto absent = parseAs<Lenient>(QStringLiteral("{}"));
        QCOMPARE(absent.success, std::optional<bool>(false));
        QVERIFY(!absent.id);
    }

    void strictFailsTheWholeReadOnAWrongType_data()
    {
        QTest::addColumn<QString>("json");
        // Each row has exactly one value of the wrong type, a top-level array, or text that is not
        // JSON. Any of them makes parseAs throw ReadError instead of leaving the field empty.
        QTest::newRow("number for text") << R"({"id": 5})";
        QTest::newRow("string for flag") << R"({"success": "true"})";
        QTest::newRow("object for list") << R"({"items": {}})";
        QTest::newRow("list element not an object") << R"({"items": [1]})";
        QTest::newRow("record not an object") << R"({"first": "x"})";
        QTest::newRow("reply not an object") << R"([])";
        QTest::newRow("not json") << R"(<html>)";
    }
    void strictFailsTheWholeReadOnAWrongType()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(ReadError, parseAs<Strict>(json));
    }

    void strictTakesDeclaredTypesAndNull()
    {
        // Under Strict a null is accepted for text, and the list element's number still reads
        // because Item itself is lenient.
        const auto r = parseAs<Strict>(QStringLiteral(R"({"success": true, "id": null, "items": [{"name": 3}]})"));
        QCOMPARE(r.success, std::optional<bool>(true));
        QVERIFY(!r.id);
        QCOMPARE(r.items->size(), 1);
        QCOMPARE(r.items->first().name, Text(QStringLiteral("3"))); // the item is lenient
        // Unlike Lenient, an absent flag under Strict stays nullopt.
        QVERIFY(!parseAs<Strict>(QStringLiteral("{}")).success);
    }

    void writersKeepTheTableOrderAndOmitNullRecords()
    {
        Strict r;
        r.success = true;
        r.id = QStringLiteral("9");
        // items and first hold no value, so write leaves their keys out; id is written as a JSON
        // string.
        QCOMPARE(QString::fromStdString(boost::json::serialize(write(r))),
                 QStringLiteral(R"({"success":true,"id":"9"})"));
        // An Item whose name is nullopt is written as "name":null. A text field with no value is
        // written as null, while an empty list or record is omitted.
        r.items = QList<Item>{Item{std::nullopt}};
        QCOMPARE(QString::fromStdString(boost::json::serialize(write(r))),
                 QStringLiteral(R"({"success":true,"id":"9","items":[{"name":null}]})"));
    }

    void derivedRecordsReadTheBaseKeys()
    {
        const auto d = parseAs<Derived>(QStringLiteral(R"({"a": "x"})"));
        QCOMPARE(d.a, Text(QStringLiteral("x")));
        // With "word" absent, textOrNullWord gives the word "null" rather than an empty string.
        QCOMPARE(d.word, QStringLiteral("null"));
        QCOMPARE(parseAs<Derived>(QStringLiteral(R"({"word": 12})")).word, QStringLiteral("12"));
        // The base field keeps Base's strict rule: a number under "a" throws.
        QVERIFY_THROWS_EXCEPTION(ReadError, parseAs<Derived>(QStringLiteral(R"({"a": 1})")));
    }

    // Amounts of 16 and 17 digits that a parser rounding on its own reads one step off. The
    // text form is what the server wrote: the shortest decimal of the double nearest to it
    // where that double holds its digits, else the digits as written, kept as a text (so an
    // amount of 40 digits never shows as another number).
    void numbersReadExactly_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        // Rows of 16 and 17 significant digits come back exactly as written in plain digits.
        QTest::newRow("16 digits, nearest double is .703125") << "96663937874039.71" << "96663937874039.71";
        QTest::newRow("17 digits") << "123456789012345.67" << "123456789012345.67";
        const char *const amounts[] = {"97452971225868.67",  "93325384508329.81",  "98388282010092.55",
                                       "94372741979329.47",  "125728063721288.61", "124214452320800.81",
                                       "101047167460630.67", "106764389644532.73", "116029034226382.97",
                                       "136446372267996.81"};
        // Ten more amounts of this size, each expected back unchanged.
        for (const char *amount : amounts)
            QTest::newRow(amount) << amount << amount;
        QTest::newRow("negative") << "-101047167460630.67" << "-101047167460630.67";
        // An exponent form gives the same amount in plain digits.
        QTest::newRow("exponent") << "1.2572806372128861e14" << "125728063721288.61";
        QTest::newRow("integer beyond 64 bits") << "123456789012345678901234567890"
                                                << "123456789012345678901234567890";
        QTest::newRow("an amount of 40 digits") << "1234567890123456789012345678901234567890.00"
                                                << "1234567890123456789012345678901234567890.00";
        QTest::newRow("the exact digits of a double's binary value")
            << "0.1000000000000000055511151231257827" << "0.1000000000000000055511151231257827";
        QTest::newRow("more digits than a double keeps, after the point") << "1.00000000000000000001"
                                                                          << "1.00000000000000000001";
        // Zeros past the digits a double holds are dropped, so the shortest form 2.5 is used.
        QTest::newRow("zeros after the digits a double holds") << "2.50000000000000000000000" << "2.5";
        // A mantissa with 60000 zeros still reads as 1.0.
        QTest::newRow("long run of zeros") << "1." + QString(60000, QLatin1Char('0')) << "1.0";
        // Too small for a double, so it reads as zero; too large (the next rows) keeps the written
        // text.
        QTest::newRow("below a double reads as zero") << "1e-400" << "0.0";
        QTest::newRow("smallest double") << "5e-324" << "0." + QString(323, QLatin1Char('0')) + "5";
        QTest::newRow("beyond a double keeps its text") << "1e400" << "1e400";
        QTest::newRow("negative beyond a double") << "-2.5E+308" << "-2.5E+308";
        // Inside a list, the number that is kept as text shows as a JSON string in the text form,
        // while the amount stays a number.
        QTest::newRow("inside a list") << "[1e400, 98388282010092.55]" << R"(["1e400",98388282010092.55])";
    }
    void numbersReadExactly()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        const bj::value v = parse(json);
        QCOMPARE(textForm(v), text);
        // Whatever is written from it reads back as JSON.
        QVERIFY(isValid(tk::json::serialize(v)));
    }

    void aDocumentKeepsNumbersAsSent()
    {
        // parseDocument records the written text of every value, which sentText returns, including
        // spelling such as -0, 1.5E3 and the trailing zeros in 99.50.
        const Document doc = parseDocument(QStringLiteral(
            R"({"rate": 99.50, "qty": 2, "big": 96663937874039.71, "huge": 1e400, "zero": -0, "e": 1.5E3,)"
            R"( "s": "1500.00", "ok": true, "none": null, "list": [1.10, {"x": 2.000}]})"));
        const bj::object &o = doc.value().get_object();
        const QList<std::pair<const char *, QString>> sent{
            {"rate", "99.50"}, {"qty", "2"},    {"big", "96663937874039.71"}, {"huge", "1e400"},
            {"zero", "-0"},    {"e", "1.5E3"},  {"s", "1500.00"},             {"ok", "true"},
            {"list", R"([1.10,{"x":2.000}])"}};
        for (const auto &[key, text] : sent)
            QCOMPARE(doc.sentText(o.at(key)), text);
        // A JSON null and a missing key, where if_contains gives a null pointer, both give a null
        // QString.
        QVERIFY(doc.sentText(o.at("none")).isNull());
        QVERIFY(doc.sentText(o.if_contains("absent")).isNull());
        // The text forms stay those of the lenient reading.
        QCOMPARE(textForm(o.at("rate")), QStringLiteral("99.5"));
        QCOMPARE(textForm(o.at("big")), QStringLiteral("96663937874039.71"));
        QCOMPARE(textForm(o.at("list")), QStringLiteral(R"([1.1,{"x":2.0}])"));

        // Moved, it still knows its numbers; a document that is one number too.
        Document moved = parseDocument(QStringLiteral(R"([0.10])"));
        // After a move the value and the record of its sent texts still match.
        const Document kept = std::move(moved);
        QCOMPARE(kept.sentText(kept.value().get_array()[0]), QStringLiteral("0.10"));
        Document one = parseDocument(QStringLiteral(" 7.50 "));
        Document taken = std::move(one);
        // A document that is a single number with blanks around it gives the number's text without
        // the blanks.
        QCOMPARE(taken.sentText(taken.value()), QStringLiteral("7.50"));
        // Truncated input throws ReadError instead of returning a partial document.
        QVERIFY_THROWS_EXCEPTION(ReadError, parseDocument(QStringLiteral("[1.0,")));
    }

    // A long list read as it is parsed hands each element over as a document of its own: its
    // numbers as sent, the outline without the list, and a key repeated inside one element
    // costs only that element its written forms.
    void aDivertedListHandsEachElementAsADocument()
    {
        QStringList sent;
        int restarts = 0;
        // The list under "data" is handed to the last callback one element at a time, each as a
        // Document of its own. The returned value keeps the rest of the object with "data" left as
        // an empty array.
        const Diverted d = parseDivertingDocuments(
            R"({"success":true,"data":[{"rate":99.50,"n":[1.10]},{"rate":2.50,"rate":3.50},7.0,{"rate":"1.0"}],)"
            R"("page":2})",
            "data", [&restarts] { ++restarts; },
            [&sent](const Document &element) {
                const bj::value &v = element.value();
                sent << (v.is_object() ? element.sentText(v.get_object().if_contains("rate")) + "|" +
                                             element.sentText(v.get_object().if_contains("n"))
                                       : element.sentText(v));
            });
        QVERIFY(d.diverted);
        // For this input the restart callback runs exactly once.
        QCOMPARE(restarts, 1);
        // The second element repeats "rate", so it falls back to textForm and keeps the last value
        // (3.5). A missing "n" gives an empty text, and a bare number gives its own text.
        QCOMPARE(sent, (QStringList{"99.50|[1.10]", "3.5|", "7.0", "1.0|"}));
        QCOMPARE(tk::json::serialize(d.value), std::string(R"({"success":true,"data":[],"page":2})"));
        // The same text as one document: the repeated key drops every written form.
        const Document whole = parseDocument(
            std::string_view(R"({"data":[{"rate":99.50},{"rate":2.50,"rate":3.50}]})"));
        QCOMPARE(whole.sentText(whole.value().at("data").at(0).at("rate")), QStringLiteral("99.5"));
        // Truncated diverted input also throws ReadError.
        QVERIFY_THROWS_EXCEPTION(ReadError, parseDivertingDocuments("{\"data\":[1.50,", "data", [] {},
                                                                    [](const Document &) {}));
    }

    void nestingIsBounded_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("parses");
        // Exactly 256 levels of nesting are accepted; 257 are rejected.
        QTest::newRow("256 deep") << 256 << true;
        QTest::newRow("257 deep") << 257 << false;
    }
    void nestingIsBounded()
    {
        QFETCH(int, depth);
        QFETCH(bool, parses);
        // depth - 1 brackets around one object make the object the depth-th level; for example,
        // 256 gives 255 '[' and the object.
        const QString text = QString(depth - 1, QLatin1Char('[')) + QStringLiteral("{\"a\": 1}") +
                             QString(depth - 1, QLatin1Char(']'));
        QCOMPARE(isValid(text.toStdString()), parses);
        if (parses)
            QCOMPARE(tk::json::serialize(parse(text)).size(), size_t(text.size() - 1)); // the blank goes
        else
            QVERIFY_THROWS_EXCEPTION(ReadError, parse(text));
    }
};

QTEST_MAIN(JsonRecordsTest)
#include "test_json_records.moc"
