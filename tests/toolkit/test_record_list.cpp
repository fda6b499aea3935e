// Lists held by their texts: whether read from a parsed value or while the text is parsed, a
// list reads exactly as the same list of whole records does: the same replies fail, and every
// row gives back the record its own reader makes of it.

#include "tk/record.h"

#include <QTest>
#include <boost/json/serialize.hpp>

using namespace tk::json;

namespace {

// A row of four text fields read under discipline D; its key table is built on the first call to
// schema() and the same one serves every later read.
template <Discipline D>
struct Row {
    // Every field is text: the data rows show Strict failing a reply when any of them holds a
    // number, boolean, array or object, while Lenient reads it, and nulls and absent keys read
    // under both.
    Text id, name, amount, note;
    static const Schema<Row> &schema()
    {
        static const Schema<Row> s{D, texts<Row>({{"id", &Row::id},
                                                  {"name", &Row::name},
                                                  {"amount", &Row::amount},
                                                  {"note", &Row::note}})};
        return s;
    }
};

// The envelope of a list, holding its rows by their texts (L: RecordList) or whole (QList).
template <Discipline D, template <class> class L>
struct Rows {
    // Optional, so a reply without "success" reads; "success as a text" reads only under Lenient.
    std::optional<bool> success;
    Text message;
    // Optional, so a missing or null "data" reads under both disciplines, while a "data" that is
    // an object or a text fails under Strict only; an element that is not an object fails both.
    std::optional<L<Row<D>>> data;
    static const Schema<Rows> &schema()
    {
        // L decides how the rows are held, whole in a QList or by their texts in a RecordList, and
        // the same schema serves both.
        static const Schema<Rows> s{D, {flag("success", &Rows::success), text("message", &Rows::message),
                                        list("data", &Rows::data)}};
        return s;
    }
};

// A list that lies in a nested record, as the dashboard's projects do in its "data": never
// null, empty unless the value is an array.
template <Discipline D, template <class> class L>
struct Inner {
    Text name;
    L<Row<D>> rows;
    static const Schema<Inner> &schema()
    {
        // listAlways where Rows uses list: the nested rows show an object or a number at "rows"
        // reading under Strict too, where an object at the top-level "data" fails it.
        static const Schema<Inner> s{D, {text("name", &Inner::name), listAlways("rows", &Inner::rows)}};
        return s;
    }
};

template <Discipline D, template <class> class L>
struct Outer {
    std::optional<bool> success;
    // A "data" that is an array or a text fails both disciplines; a null or missing one reads.
    std::optional<Inner<D, L>> data;
    static const Schema<Outer> &schema()
    {
        static const Schema<Outer> s{D, {flag("success", &Outer::success), record("data", &Outer::data)}};
        return s;
    }
};

// The same one level deeper: the list at "data", "data", "rows".
template <Discipline D, template <class> class L>
struct Deeper {
    Text page;
    std::optional<Outer<D, L>> data;
    static const Schema<Deeper> &schema()
    {
        // Nesting Outer as "data" puts the rows three keys down, at data.data.rows.
        static const Schema<Deeper> s{D, {text("page", &Deeper::page), record("data", &Deeper::data)}};
        return s;
    }
};

// What a reading made of a reply, written out; "fails" when it did not read.
template <class R>
std::string written(const std::function<R()> &read)
{
    try {
        // The record read is written back to JSON and serialized, so readings compare as strings;
        // only a ReadError becomes "fails", and any other exception passes through.
        return tk::json::serialize(bj::value(write(read())));
    } catch (const ReadError &) {
        return "fails";
    }
}

// The three readings of `json`: whole records (the reference), a list read from the parsed
// value, and a list read while the text is parsed.
template <Discipline D, template <Discipline, template <class> class> class Envelope = Rows>
void readAlike(const std::string &json, bool reads)
{
    using Whole = Envelope<D, QList>;
    using Held = Envelope<D, RecordList>;
    // Each reading parses `json` afresh; the QList envelope is the reference the other two must
    // match.
    const std::string whole = written<Whole>([&] { return read<Whole>(parse(json)); });
    const std::string held = written<Held>([&] { return read<Held>(parse(json)); });
    bj::value outline;
    // readStreaming also fills `outline`, a fresh value here, with the reply less its rows; only
    // its result is compared.
    const std::string streamed = written<Held>([&] { return readStreaming<Held>(json, outline); });
    // Only the reference is checked against the expectation; the RecordList readings must then
    // equal it string for string, "fails" included, so they fail exactly where it does.
    QCOMPARE(whole != "fails", reads);
    QCOMPARE(held, whole);
    QCOMPARE(streamed, whole);
}

// `count` rows, each followed by a comma.
std::string someRows(int count)
{
    // someRows(2) gives {"id":"0","name":"Row 0"},{"id":"1","name":"Row 1"}, with a trailing
    // comma, which is why manyRows always appends a last element.
    std::string rows;
    for (int i = 0; i < count; ++i)
        rows += "{\"id\":\"" + std::to_string(i) + "\",\"name\":\"Row " + std::to_string(i) + "\"},";
    return rows;
}

// The odd element comes after `count` good rows, so a reading while parsing must get through all
// of them before it meets the value that decides the outcome.
std::string manyRows(int count, const std::string &last)
{
    return R"({"success":true,"message":"ok","data":[)" + someRows(count) + last + "]}";
}

} // namespace

class RecordListTest : public QObject {
    Q_OBJECT
private slots:
    void aListReadsAsItsWholeRecordsDo_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("lenientReads");
        QTest::addColumn<bool>("strictReads");
        // Each data row gives the reply and whether it reads under Lenient and under Strict.
        const auto row = [](const char *name, const std::string &json, bool lenient, bool strict) {
            QTest::newRow(name) << QString::fromStdString(json) << lenient << strict;
        };
        // Escapes, a surrogate pair, an empty text and an embedded NUL must come back as the same
        // texts in all three readings.
        row("texts", R"({"success":true,"message":"ok","data":[{"id":"1","name":"Zo\u00eb \ud83d\ude00","amount":"","note":"a\u0000b"},{"id":"2"}]})", true, true);
        row("numbers", R"({"success":true,"data":[{"id":17,"amount":1500.00,"name":1e400,"note":-0.5e-3}]})", true, false);
        // The bounds of 64-bit unsigned and signed integers, which Lenient must write back the
        // same in every reading.
        row("a large integer", R"({"success":true,"data":[{"id":18446744073709551615,"amount":-9223372036854775808}]})", true, false);
        row("booleans, arrays, objects", R"({"success":true,"data":[{"id":true,"note":[1,{"a":2.50}],"amount":{"x":null}}]})", true, false);
        row("nulls and absent keys", R"({"success":true,"data":[{"id":null},{},{"note":null,"name":"n"}]})", true, true);
        // With "note" given twice, the held readings must keep whichever value the whole reading
        // keeps.
        row("unknown keys, any order, a key given twice", R"({"success":true,"data":[{"x":[1,2],"note":"first","id":"1","note":"second","name":"n"}]})", true, true);
        row("a key given twice, a number first", R"({"success":true,"data":[{"id":5,"id":"5"}]})", true, true);
        row("long texts", "{\"success\":true,\"data\":[{\"name\":\"" + std::string(300, 'a') + "\",\"note\":\"" +
                              std::string(20000, 'b') + "\"}]}", true, true);
        row("an empty list", R"({"success":true,"data":[]})", true, true);
        row("no list", R"({"success":true})", true, true);
        row("a null list", R"({"success":true,"data":null})", true, true);
        row("a list that is an object", R"({"success":true,"data":{"id":"1"}})", true, false);
        row("a list that is a text", R"({"success":true,"data":"[]"})", true, false);
        row("an element that is not an object", R"({"success":true,"data":[{"id":"1"},5]})", false, false);
        row("an element that is an array", R"({"success":true,"data":[[{"id":"1"}]]})", false, false);
        // These four rows show the last "data" deciding: an unreadable first list is passed over
        // and an unreadable last one fails the reply, so a reading while parsing cannot settle on
        // the first "data" it meets.
        row("the list given twice, the last null", R"({"data":[{"id":"1"}],"success":true,"data":null})", true, true);
        row("the list given twice, the last a list", R"({"data":null,"data":[{"id":"2"}]})", true, true);
        row("two lists, the first unreadable", R"({"data":[{"id":1},7],"data":[{"id":"2"}]})", true, true);
        row("two lists, the last unreadable", R"({"data":[{"id":"1"}],"data":[{"id":1},7]})", false, false);
        // A "data" nested under another key is not the list and must be passed over.
        row("a list under another key", R"({"meta":{"data":[{"id":"x"}]},"data":[{"id":"1"}]})", true, true);
        // The key is matched after its escape is decoded, so comparing the raw key text would miss
        // it.
        row("the list's key written with an escape", R"({"success":true,"d\u0061ta":[{"id":"1"}]})", true, true);
        row("not an object", R"([{"id":"1"}])", false, false);
        row("not JSON after the list", R"({"success":true,"data":[{"id":"1"}],)", false, false);
        row("not JSON inside a row", R"({"success":true,"data":[{"id":"1",}]})", false, false);
        row("success as a text", R"({"success":"yes","data":[{"id":"1"}]})", true, false);
        // 200 text rows, then one number in "amount" at index 200, which Strict refuses.
        row("one number among many rows", manyRows(200, R"({"id":"x","amount":12.5})"), true, false);
        row("one row that is not an object among many", manyRows(200, "null"), false, false);
    }

    // A failed QCOMPARE returns only from readAlike, so this check keeps the Strict run from
    // reporting a second failure for the same row.
    void aListReadsAsItsWholeRecordsDo()
    {
        QFETCH(QString, json);
        QFETCH(bool, lenientReads);
        QFETCH(bool, strictReads);
        readAlike<Discipline::Lenient>(json.toStdString(), lenientReads);
        if (QTest::currentTestFailed())
            return;
        readAlike<Discipline::Strict>(json.toStdString(), strictReads);
    }

    // The list of a nested record is taken while the text is parsed only at its own place: the
    // value of "rows" in the object that is the value of "data", the last one sent at each level.
    void aNestedListReadsAsItsWholeRecordsDo_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("lenientReads");
        QTest::addColumn<bool>("strictReads");
        const auto row = [](const char *name, const std::string &json, bool lenient, bool strict) {
            QTest::newRow(name) << QString::fromStdString(json) << lenient << strict;
        };
        row("texts", R"({"success":true,"data":{"name":"n","rows":[{"id":"1","name":"Zo\u00eb \ud83d\ude00"},{"id":"2"}]}})", true, true);
        row("numbers, nulls, absent keys", R"({"data":{"rows":[{"id":17,"amount":1500.00,"note":null},{},{"name":true}]}})", true, false);
        row("the list before the other keys", R"({"data":{"rows":[{"id":"1"}],"name":"n"},"success":true})", true, true);
        row("an empty list", R"({"data":{"rows":[]}})", true, true);
        row("no list", R"({"data":{"name":"n"}})", true, true);
        row("a null list", R"({"data":{"rows":null}})", true, true);
        // Through listAlways an object at "rows" reads under Strict as well, unlike an object at
        // the top-level "data".
        row("a list that is an object", R"({"data":{"rows":{"id":"1"}}})", true, true);
        row("no data", R"({"success":true})", true, true);
        row("a null data", R"({"success":true,"data":null})", true, true);
        // The record at "data" must be an object; an array or a text there fails both disciplines.
        row("data that is an array", R"({"data":[{"rows":[{"id":"1"}]}]})", false, false);
        row("data that is a text", R"({"data":"rows"})", false, false);
        row("an element that is not an object", R"({"data":{"rows":[{"id":"1"},5]}})", false, false);
        // As at the top level, the last "data" and the last "rows" within it decide, and earlier
        // ones, readable or not, are passed over.
        row("data given twice, the last without a list", R"({"data":{"rows":[{"id":"1"}]},"data":{"name":"n"}})", true, true);
        row("data given twice, the last null", R"({"data":{"rows":[{"id":"1"}]},"data":null})", true, true);
        row("data given twice, the first unreadable", R"({"data":{"rows":[5]},"data":{"rows":[{"id":"2"}]}})", true, true);
        row("data given twice, the last unreadable", R"({"data":{"rows":[{"id":"1"}]},"data":{"rows":[{"id":"2"},5]}})", false, false);
        row("the list given twice, the last a number", R"({"data":{"rows":[{"id":"1"}],"rows":5}})", true, true);
        row("the list given twice, the first unreadable", R"({"data":{"rows":[5],"rows":[{"id":"2"}]}})", true, true);
        // Lists under "rows" anywhere but data.rows, at the top, under other keys, deeper or
        // inside arrays, are ignored even when unreadable.
        row("a list at the top", R"({"rows":[{"id":"x"}],"data":{"name":"n"}})", true, true);
        row("a list at the list's depth under another key", R"({"data":{"rows":[{"id":"1"}]},"other":{"rows":[{"id":"x"}]}})", true, true);
        row("an unreadable list at the list's depth under another key", R"({"data":{"rows":[{"id":"1"}]},"other":{"rows":[7]}})", true, true);
        row("an unreadable list at the top", R"({"rows":[5],"data":{"rows":[{"id":"1"}]}})", true, true);
        row("lists deeper in the data", R"({"data":{"meta":{"rows":[7]},"rows":[{"id":"1"}],"more":{"rows":[{"id":"x"}]}}})", true, true);
        row("lists in arrays at every level", R"({"x":[{"data":{"rows":[7]}}],"data":{"x":[[{"rows":[8]}]],"rows":[{"id":"1"}]}})", true, true);
        row("the keys written with escapes", R"({"d\u0061ta":{"r\u006fws":[{"id":"1"}]}})", true, true);
        row("not an object", R"([{"data":{"rows":[{"id":"1"}]}}])", false, false);
        row("not JSON after the list", R"({"data":{"rows":[{"id":"1"}]},)", false, false);
        row("not JSON inside a row", R"({"data":{"rows":[{"id":"1",}]}})", false, false);
        // The nested counterpart of manyRows: 200 text rows, then a number that Strict refuses.
        row("one number among many rows", R"({"data":{"rows":[)" + someRows(200) + R"({"id":"x","amount":12.5}]}})", true, false);
    }

    void aNestedListReadsAsItsWholeRecordsDo()
    {
        QFETCH(QString, json);
        QFETCH(bool, lenientReads);
        QFETCH(bool, strictReads);
        const std::string text = json.toStdString();
        // One level deeper reads the same, except where the text is no JSON to wrap.
        const std::string deeper = R"({"page":"2","data":)" + text + "}";
        // Where text is not valid JSON, neither is the wrapped text, so Deeper's expectation falls
        // to false.
        const bool wraps = tk::json::isValid(text);
        // Each reading runs only if those before it passed, for the same reason as in
        // aListReadsAsItsWholeRecordsDo.
        readAlike<Discipline::Lenient, Outer>(text, lenientReads);
        if (!QTest::currentTestFailed())
            readAlike<Discipline::Strict, Outer>(text, strictReads);
        if (!QTest::currentTestFailed())
            readAlike<Discipline::Lenient, Deeper>(deeper, lenientReads && wraps);
        if (!QTest::currentTestFailed())
            readAlike<Discipline::Strict, Deeper>(deeper, strictReads && wraps);
    }

    // Each row gives the record its key table makes of it, all at once or one text at a time.
    void aRowGivesItsRecord()
    {
        using Held = Rows<Discipline::Lenient, RecordList>;
        // "amount" is a number; Lenient reads it as the text "12.5", the number written back
        // without its trailing zero.
        const std::string json = R"({"success":true,"data":[{"id":"1","name":"Ali","amount":12.50},{"note":"n"}]})";
        bj::value outline;
        const Held held = readStreaming<Held>(json, outline);
        QVERIFY(held.data);
        const RecordList<Row<Discipline::Lenient>> &rows = *held.data;
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).name, Text(QStringLiteral("Ali")));
        QCOMPARE(rows.at(0).amount, Text(QStringLiteral("12.5")));
        QCOMPARE(rows.at(0).note, Text());
        // value(i, member) reads one field of row i; the second row has no "id", so it reads as an
        // empty Text.
        QCOMPARE(rows.value(1, &Row<Discipline::Lenient>::note), Text(QStringLiteral("n")));
        QCOMPARE(rows.value(1, &Row<Discipline::Lenient>::id), Text());
        QStringList ids;
        // Iteration yields the rows in order; Text takes value_or, so the absent id shows as "-".
        for (const Row<Discipline::Lenient> &r : rows)
            ids << r.id.value_or(QStringLiteral("-"));
        QCOMPARE(ids, (QStringList{QStringLiteral("1"), QStringLiteral("-")}));
        // A copy is the same rows; a second reading of the same text is other rows.
        const RecordList<Row<Discipline::Lenient>> copy = rows;
        // A copy shares its source's identity, while reading the same text again, even from the
        // whole parsed value, gives a list with another identity.
        QCOMPARE(copy.identity(), rows.identity());
        QVERIFY(read<Held>(parse(json)).data->identity() != rows.identity());
    }

    // What is asked of a reply beside its record (is it an object, its "success" and
    // "message") is there without the rows.
    void theOutlineHoldsTheReplyWithoutItsRows()
    {
        using Held = Rows<Discipline::Strict, RecordList>;
        bj::value outline;
        (void)readStreaming<Held>(R"({"success":true,"message":"Invoices","data":[{"id":"1"}],"page":2})", outline);
        // The outline is the reply with its rows' array emptied; other keys, "page" among them,
        // stay as sent.
        QCOMPARE(tk::json::serialize(outline), std::string(R"({"success":true,"message":"Invoices","data":[],"page":2})"));
        // Strict refuses "success" as a text, yet the outline is still filled with the reply as
        // sent.
        QVERIFY_THROWS_EXCEPTION(ReadError,
                                 readStreaming<Held>(R"({"success":"yes","message":"No","data":[]})", outline));
        QCOMPARE(tk::json::serialize(outline), std::string(R"({"success":"yes","message":"No","data":[]})"));
        using Nested = Outer<Discipline::Strict, RecordList>;
        (void)readStreaming<Nested>(R"({"success":true,"data":{"name":"n","rows":[{"id":"1"}],"page":2}})", outline);
        // In a nested record the emptied array is the one at data.rows.
        QCOMPARE(tk::json::serialize(outline), std::string(R"({"success":true,"data":{"name":"n","rows":[],"page":2}})"));
        // Set to a non-null value first, so the next check shows that text cut short leaves the
        // outline reset to null.
        outline = bj::value(1);
        QVERIFY_THROWS_EXCEPTION(ReadError, readStreaming<Held>("{\"data\":[", outline));
        QVERIFY(outline.is_null());
    }
};

// QTEST_MAIN supplies main, which runs each private slot, feeding every _data slot's rows to its
// matching test.
QTEST_MAIN(RecordListTest)
#include "test_record_list.moc"
