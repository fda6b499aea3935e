#include "tk/record.h"

#include <QTest>
#include <boost/json/serialize.hpp>

using namespace tk::json;

namespace {
struct Item {
    Text name;
    static const Schema<Item> &schema()
    {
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
        static const Schema<Base> s{Discipline::Strict, {text("a", &Base::a)}};
        return s;
    }
};
struct Derived : Base {
    QString word;
    static const Schema<Derived> &schema()
    {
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
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << "17" << "17";
        QTest::newRow("fraction") << "12.5" << "12.5";
        QTest::newRow("whole fraction") << "1500.00" << "1500.0";
        QTest::newRow("negative") << "-2.5" << "-2.5";
        QTest::newRow("exponent whole") << "1e2" << "100.0";
        QTest::newRow("large") << "1e21" << "1e+21";
        QTest::newRow("tiny") << "1.5e-7" << "1.5e-7";
        QTest::newRow("shortest") << "0.1" << "0.1";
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

    void lenientTakesTheTextOfAnyValue()
    {
        const auto r = parseAs<Lenient>(QStringLiteral(R"({"success": "true", "id": 5, "items": {"x": 1}})"));
        QCOMPARE(r.success, std::optional<bool>(false)); // only the boolean true counts
        QCOMPARE(r.id, Text(QStringLiteral("5")));
        QVERIFY(!r.items); // not an array: null, no failure
        QVERIFY(!r.first);
        const auto absent = parseAs<Lenient>(QStringLiteral("{}"));
        QCOMPARE(absent.success, std::optional<bool>(false));
        QVERIFY(!absent.id);
    }

    void strictFailsTheWholeReadOnAWrongType_data()
    {
        QTest::addColumn<QString>("json");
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
        const auto r = parseAs<Strict>(QStringLiteral(R"({"success": true, "id": null, "items": [{"name": 3}]})"));
        QCOMPARE(r.success, std::optional<bool>(true));
        QVERIFY(!r.id);
        QCOMPARE(r.items->size(), 1);
        QCOMPARE(r.items->first().name, Text(QStringLiteral("3"))); // the item is lenient
        QVERIFY(!parseAs<Strict>(QStringLiteral("{}")).success);
    }

    void writersKeepTheTableOrderAndOmitNullRecords()
    {
        Strict r;
        r.success = true;
        r.id = QStringLiteral("9");
        QCOMPARE(QString::fromStdString(boost::json::serialize(write(r))),
                 QStringLiteral(R"({"success":true,"id":"9"})"));
        r.items = QList<Item>{Item{std::nullopt}};
        QCOMPARE(QString::fromStdString(boost::json::serialize(write(r))),
                 QStringLiteral(R"({"success":true,"id":"9","items":[{"name":null}]})"));
    }

    void derivedRecordsReadTheBaseKeys()
    {
        const auto d = parseAs<Derived>(QStringLiteral(R"({"a": "x"})"));
        QCOMPARE(d.a, Text(QStringLiteral("x")));
        QCOMPARE(d.word, QStringLiteral("null"));
        QCOMPARE(parseAs<Derived>(QStringLiteral(R"({"word": 12})")).word, QStringLiteral("12"));
        QVERIFY_THROWS_EXCEPTION(ReadError, parseAs<Derived>(QStringLiteral(R"({"a": 1})")));
    }
};

QTEST_MAIN(JsonRecordsTest)
#include "test_json_records.moc"
