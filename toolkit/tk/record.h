#pragma once
// Records of the server interface, declared as key tables.
//
// A record is a plain struct with a static `schema()`: its reading discipline and one field
// entry per JSON key, in the order in which the keys are read and written. One generic reader
// and one generic writer serve every record:
//
//     struct Payment {
//         Text id, amount;
//         static const Schema<Payment> &schema() {
//             static const Schema<Payment> s{Discipline::Strict, {
//                 text("id", &Payment::id), text("amount", &Payment::amount)}};
//             return s;
//         }
//     };
//     Payment p = read<Payment>(value);         // throws ReadError
//     bj::object o = write(p);                  // keys in table order

#include "tk/json.h"
#include "tk/row_store.h"

#include <QList>
#include <QString>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tk::json {

using Text = std::optional<QString>;

// What a writer puts under the key of a nested record or list that is null.
enum class WhenNull { Omit, WriteNull };

template <class R>
struct Field {
    std::string key;
    // `value` is null when the key is absent; `d` is the discipline of the record being read.
    std::function<void(R &, const bj::value *value, Discipline d)> read;
    // May be empty: the key is read but not written back.
    std::function<void(const R &, bj::object &out)> write;
    // A nullable text field: its member, so that rows of R can be held by their texts
    // (RecordList).
    Text R::*textMember = nullptr;
    // A list of records held by their texts, as the field's value or inside the record that is
    // its value: the table of its rows, and how rows made while the reply was parsed become
    // the list's value (readStreaming).
    const RowTable *rowTable = nullptr;
    std::function<void(R &, std::shared_ptr<const RowStore>)> adoptRows = {};
    // The keys from the field's value down to the list, when it lies in a nested record.
    std::vector<std::string> rowPath = {};
};

template <class R>
struct Schema {
    Discipline discipline;
    std::vector<Field<R>> fields;
    // Runs after the fields, for rules that span keys ("id", else "client_id").
    std::function<void(R &, const bj::object &, Discipline)> complete = {};
};

namespace detail {

inline const bj::value *member(const bj::object &o, std::string_view key)
{
    return o.if_contains(key);
}

// True on this thread while readReleasing() runs: list items go as soon as they are read.
inline thread_local bool releaseListItems = false;

[[noreturn]] inline void wrongType(std::string_view key, const char *expected, const bj::value &v)
{
    throw ReadError("\"" + std::string(key) + "\" is " + kindName(v) + ", expected " + expected);
}

} // namespace detail

template <class R>
R readObject(const bj::object &o)
{
    const Schema<R> &schema = R::schema();
    R r{};
    for (const Field<R> &f : schema.fields)
        if (f.read)
            f.read(r, detail::member(o, f.key), schema.discipline);
    if (schema.complete)
        schema.complete(r, o, schema.discipline);
    return r;
}

// Reads a record from a value that must be a JSON object.
template <class R>
R read(const bj::value &v)
{
    return readObject<R>(expectObject(v, "the record"));
}

// Reads a record from a value that is taken apart on the way: each item of a list of records is
// released as soon as its record is made, so a large reply and its records are never both whole
// in memory. `v` is left in an unspecified state. While it runs, a schema's `complete` step must
// not read a list of records a second time.
template <class R>
R readReleasing(bj::value &&v)
{
    struct Scope {
        bool before = detail::releaseListItems;
        Scope() { detail::releaseListItems = true; }
        ~Scope() { detail::releaseListItems = before; }
    } scope;
    bj::value owned = std::move(v);
    return read<R>(owned);
}

// Decodes JSON text and reads a record from it.
template <class R>
R parseAs(const QString &text)
{
    return read<R>(parse(text));
}

template <class R>
bj::object write(const R &r)
{
    bj::object o;
    for (const Field<R> &f : R::schema().fields)
        if (f.write)
            f.write(r, o);
    return o;
}

inline bj::value textValue(const Text &t)
{
    return t ? bj::value(fromQString(*t)) : bj::value(nullptr);
}

// ---- field makers -------------------------------------------------------------------------

// A nullable text: lenient takes the text form of any value, strict only a string.
template <class R>
Field<R> text(std::string key, Text R::*m)
{
    return {key,
            [key, m](R &r, const bj::value *v, Discipline d) {
                if (!v || v->is_null()) {
                    r.*m = std::nullopt;
                } else if (d == Discipline::Strict && !v->is_string()) {
                    detail::wrongType(key, "a string", *v);
                } else {
                    r.*m = textForm(*v);
                }
            },
            [key, m](const R &r, bj::object &o) { o[key] = textValue(r.*m); }, m};
}

// A text that is never null: the text form of the value, or the four letters "null" when it is
// absent or null.
template <class R>
Field<R> textOrNullWord(std::string key, QString R::*m)
{
    return {key,
            [m](R &r, const bj::value *v, Discipline) {
                r.*m = (!v || v->is_null()) ? QStringLiteral("null") : textForm(*v);
            },
            [key, m](const R &r, bj::object &o) { o[key] = fromQString(r.*m); }};
}

// A nullable flag. Strict: a boolean or null, anything else fails. Lenient: true only for the
// boolean true, false for anything else (absence included).
template <class R>
Field<R> flag(std::string key, std::optional<bool> R::*m)
{
    return {key,
            [key, m](R &r, const bj::value *v, Discipline d) {
                if (d == Discipline::Lenient) {
                    r.*m = v && v->is_bool() && v->get_bool();
                } else if (!v || v->is_null()) {
                    r.*m = std::nullopt;
                } else if (!v->is_bool()) {
                    detail::wrongType(key, "a boolean", *v);
                } else {
                    r.*m = v->get_bool();
                }
            },
            [key, m](const R &r, bj::object &o) {
                o[key] = (r.*m) ? bj::value(*(r.*m)) : bj::value(nullptr);
            }};
}

// A flag that is never null: true only for the boolean true.
template <class R>
Field<R> trueOnly(std::string key, bool R::*m)
{
    return {key, [m](R &r, const bj::value *v, Discipline) { r.*m = v && v->is_bool() && v->get_bool(); },
            [key, m](const R &r, bj::object &o) { o[key] = r.*m; }};
}

// A flag that is true for the boolean true or the number 1.
template <class R>
Field<R> trueOrOne(std::string key, bool R::*m)
{
    return {key,
            [m](R &r, const bj::value *v, Discipline) {
                if (!v)
                    r.*m = false;
                else if (v->is_bool())
                    r.*m = v->get_bool();
                else if (v->is_int64())
                    r.*m = v->get_int64() == 1;
                else if (v->is_uint64())
                    r.*m = v->get_uint64() == 1;
                else if (v->is_double())
                    r.*m = v->get_double() == 1.0;
                else
                    r.*m = false;
            },
            [key, m](const R &r, bj::object &o) { o[key] = r.*m; }};
}

// A nullable integer, read strictly: an integer or null.
template <class R>
Field<R> integer(std::string key, std::optional<qint64> R::*m)
{
    return {key,
            [key, m](R &r, const bj::value *v, Discipline) {
                if (!v || v->is_null())
                    r.*m = std::nullopt;
                else if (v->is_int64())
                    r.*m = v->get_int64();
                else if (v->is_uint64() && v->get_uint64() <= uint64_t(INT64_MAX))
                    r.*m = qint64(v->get_uint64());
                else
                    detail::wrongType(key, "an integer", *v);
            },
            [key, m](const R &r, bj::object &o) {
                o[key] = (r.*m) ? bj::value(std::int64_t(*(r.*m))) : bj::value(nullptr);
            }};
}

// The field of R that holds a list of records by their texts, itself or in a nested record;
// nullptr when none does.
template <class R>
const Field<R> *rowsField()
{
    for (const Field<R> &f : R::schema().fields)
        if (f.rowTable)
            return &f;
    return nullptr;
}

// A nested record: null when absent or null, otherwise it must be an object.
template <class R, class S>
Field<R> record(std::string key, std::optional<S> R::*m, WhenNull whenNull = WhenNull::Omit)
{
    Field<R> field{key,
                   [key, m](R &r, const bj::value *v, Discipline) {
                       if (!v || v->is_null()) {
                           r.*m = std::nullopt;
                       } else if (!v->is_object()) {
                           detail::wrongType(key, "an object", *v);
                       } else {
                           r.*m = readObject<S>(v->get_object());
                       }
                   },
                   [key, m, whenNull](const R &r, bj::object &o) {
                       if (r.*m)
                           o[key] = write(*(r.*m));
                       else if (whenNull == WhenNull::WriteNull)
                           o[key] = nullptr;
                   }};
    // A list the nested record holds by its texts is read while the text is parsed as well.
    if (const Field<S> *inner = rowsField<S>()) {
        field.rowTable = inner->rowTable;
        field.rowPath.push_back(inner->key);
        field.rowPath.insert(field.rowPath.end(), inner->rowPath.begin(), inner->rowPath.end());
        field.adoptRows = [m, inner](R &r, std::shared_ptr<const RowStore> rows) {
            if (r.*m)
                inner->adoptRows(*(r.*m), std::move(rows));
        };
    }
    return field;
}

template <class S>
QList<S> readList(std::string_view key, const bj::array &a)
{
    QList<S> list;
    list.reserve(qsizetype(a.size()));
    for (const bj::value &item : a) {
        if (!item.is_object())
            detail::wrongType(std::string(key) + "[]", "an object", item);
        list.append(readObject<S>(item.get_object()));
        // The value being read belongs to readReleasing(), which lets it be taken apart.
        if (detail::releaseListItems)
            const_cast<bj::value &>(item).emplace_null();
    }
    return list;
}

template <class S>
bj::array writeList(const QList<S> &list)
{
    bj::array a;
    a.reserve(size_t(list.size()));
    for (const S &item : list)
        a.push_back(write(item));
    return a;
}

// A nullable list of records. Lenient: taken only when the value is an array, otherwise null.
// Strict: null when absent or null; any value other than an array fails.
template <class R, class S>
Field<R> list(std::string key, std::optional<QList<S>> R::*m, WhenNull whenNull = WhenNull::Omit)
{
    return {key,
            [key, m](R &r, const bj::value *v, Discipline d) {
                if (v && v->is_array()) {
                    r.*m = readList<S>(key, v->get_array());
                } else if (d == Discipline::Strict && v && !v->is_null()) {
                    detail::wrongType(key, "an array", *v);
                } else {
                    r.*m = std::nullopt;
                }
            },
            [key, m, whenNull](const R &r, bj::object &o) {
                if (r.*m)
                    o[key] = writeList(*(r.*m));
                else if (whenNull == WhenNull::WriteNull)
                    o[key] = nullptr;
            }};
}

// A list of records that is never null: empty unless the value is an array.
template <class R, class S>
Field<R> listAlways(std::string key, QList<S> R::*m)
{
    return {key,
            [key, m](R &r, const bj::value *v, Discipline) {
                r.*m = (v && v->is_array()) ? readList<S>(key, v->get_array()) : QList<S>();
            },
            [key, m](const R &r, bj::object &o) { o[key] = writeList(r.*m); }};
}

// A key that is only written; its value is read by the schema's `complete` step.
template <class R>
Field<R> writeOnly(std::string key, std::function<void(const R &, bj::object &)> write)
{
    return {std::move(key), {}, std::move(write)};
}

// Anything a table cannot say: the record's own reader and writer for one key.
template <class R>
Field<R> custom(std::string key, std::function<void(R &, const bj::value *, Discipline)> read,
                std::function<void(const R &, bj::object &)> write = {})
{
    return {std::move(key), std::move(read), std::move(write)};
}

// The fields of a base record, for a record that reads the same keys and adds its own. The
// fields take the discipline of the record being read, so a strict record may reuse the key
// table of a lenient one.
template <class R, class Base>
std::vector<Field<R>> inherit(const std::vector<Field<Base>> &baseFields)
{
    static_assert(std::is_base_of_v<Base, R>);
    std::vector<Field<R>> fields;
    fields.reserve(baseFields.size());
    for (const Field<Base> &f : baseFields) {
        Field<R> g;
        g.key = f.key;
        if (f.read)
            g.read = [read = f.read](R &r, const bj::value *v, Discipline d) { read(static_cast<Base &>(r), v, d); };
        if (f.write)
            g.write = [w = f.write](const R &r, bj::object &o) { w(static_cast<const Base &>(r), o); };
        g.textMember = f.textMember;
        fields.push_back(std::move(g));
    }
    return fields;
}

template <class R, class Base>
std::vector<Field<R>> inherit(const Schema<Base> &base)
{
    return inherit<R>(base.fields);
}

// A key that is read but not written back.
template <class R>
Field<R> readOnly(Field<R> field)
{
    field.write = {};
    return field;
}

// Nullable-text fields for a list of (key, member) pairs: the common case of the large
// records (58 invoice keys, 64 task keys) in one table.
template <class R>
std::vector<Field<R>> texts(std::initializer_list<std::pair<const char *, Text R::*>> entries)
{
    std::vector<Field<R>> fields;
    fields.reserve(entries.size());
    for (const auto &[key, m] : entries)
        fields.push_back(text<R>(key, m));
    return fields;
}

// Concatenates field lists (a table of texts, then the record's special keys).
template <class R>
std::vector<Field<R>> operator+(std::vector<Field<R>> a, std::vector<Field<R>> b)
{
    a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
    return a;
}

// ---- long lists ----------------------------------------------------------------------------

// A list of records of R held by their texts (see RowStore): what it costs follows the bytes
// of the reply, not the number of rows and keys. R is a record of nullable texts only (its
// table made of text() fields); its records are made when they are asked for, each one the
// record R's own reader makes of the same element. Copies share the rows.
template <class R>
class RecordList {
public:
    using value_type = R;

    RecordList() = default;
    explicit RecordList(std::shared_ptr<const RowStore> rows) : m_rows(std::move(rows)) {}

    qsizetype size() const { return m_rows ? qsizetype(m_rows->size()) : 0; }
    bool isEmpty() const { return size() == 0; }

    // The record of row `i` (0 <= i < size()).
    R at(qsizetype i) const
    {
        R r{};
        const std::vector<Text R::*> &members = codec().members;
        m_rows->forEachText(std::size_t(i), [&r, &members](int index, std::string_view utf8) {
            r.*members[std::size_t(index)] = toQString(utf8);
        });
        return r;
    }
    R operator[](qsizetype i) const { return at(i); }
    R first() const { return at(0); }

    // One text of row `i`, without making the whole record.
    Text value(qsizetype i, Text R::*member) const
    {
        const std::vector<Text R::*> &members = codec().members;
        for (std::size_t k = 0; k < members.size(); ++k)
            if (members[k] == member) {
                const auto utf8 = m_rows->text(std::size_t(i), int(k));
                return utf8 ? Text(toQString(*utf8)) : std::nullopt;
            }
        return std::nullopt;
    }

    // The same rows (this list or a copy of it), not merely equal ones.
    const void *identity() const { return m_rows.get(); }
    const RowStore *rows() const { return m_rows.get(); }

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = R;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = R;
        const_iterator(const RecordList *list, qsizetype i) : m_list(list), m_i(i) {}
        R operator*() const { return m_list->at(m_i); }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator &o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator &o) const { return m_i != o.m_i; }

    private:
        const RecordList *m_list;
        qsizetype m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // R's table as rows hold it: its keys and discipline, and the member of each key.
    struct Codec {
        RowTable table;
        std::vector<Text R::*> members;
    };
    static const Codec &codec()
    {
        static const Codec c = [] {
            const Schema<R> &schema = R::schema();
            std::vector<std::string> keys;
            std::vector<Text R::*> members;
            for (const Field<R> &f : schema.fields) {
                if (!f.textMember || !f.read)
                    throw std::logic_error("a RecordList holds records of texts only; \"" + f.key + "\" is not one");
                keys.push_back(f.key);
                members.push_back(f.textMember);
            }
            if (schema.complete)
                throw std::logic_error("a RecordList holds records whose table says all there is to reading them");
            return Codec{RowTable(schema.discipline, std::move(keys)), std::move(members)};
        }();
        return c;
    }

private:
    std::shared_ptr<const RowStore> m_rows;
};

namespace detail {

template <class S>
RecordList<S> readRows(const std::string &key, const bj::array &a)
{
    RowStoreBuilder rows(RecordList<S>::codec().table);
    for (const bj::value &item : a) {
        rows.add(item, key);
        // The value being read belongs to readReleasing(), which lets it be taken apart.
        if (releaseListItems)
            const_cast<bj::value &>(item).emplace_null();
    }
    return RecordList<S>(rows.finish());
}

template <class S>
bj::array writeRows(const RecordList<S> &list)
{
    bj::array a;
    a.reserve(size_t(list.size()));
    for (const S &item : list)
        a.push_back(write(item));
    return a;
}

} // namespace detail

// A nullable list of records held by their texts; read as list() reads a QList: lenient takes
// it only when the value is an array, otherwise null; strict: null when absent or null, any
// value other than an array fails. An element that is not an object fails either way.
template <class R, class S>
Field<R> list(std::string key, std::optional<RecordList<S>> R::*m, WhenNull whenNull = WhenNull::Omit)
{
    Field<R> field{key,
                   [key, m](R &r, const bj::value *v, Discipline d) {
                       if (v && v->is_array()) {
                           r.*m = detail::readRows<S>(key, v->get_array());
                       } else if (d == Discipline::Strict && v && !v->is_null()) {
                           detail::wrongType(key, "an array", *v);
                       } else {
                           r.*m = std::nullopt;
                       }
                   },
                   [key, m, whenNull](const R &r, bj::object &o) {
                       if (r.*m)
                           o[key] = detail::writeRows(*(r.*m));
                       else if (whenNull == WhenNull::WriteNull)
                           o[key] = nullptr;
                   }};
    field.rowTable = &RecordList<S>::codec().table;
    field.adoptRows = [m](R &r, std::shared_ptr<const RowStore> rows) { r.*m = RecordList<S>(std::move(rows)); };
    return field;
}

// A list of records held by their texts that is never null, read as listAlways() reads a QList:
// empty unless the value is an array; an element that is not an object fails.
template <class R, class S>
Field<R> listAlways(std::string key, RecordList<S> R::*m)
{
    Field<R> field{key,
                   [key, m](R &r, const bj::value *v, Discipline) {
                       r.*m = (v && v->is_array()) ? detail::readRows<S>(key, v->get_array()) : RecordList<S>();
                   },
                   [key, m](const R &r, bj::object &o) { o[key] = detail::writeRows(r.*m); }};
    field.rowTable = &RecordList<S>::codec().table;
    field.adoptRows = [m](R &r, std::shared_ptr<const RowStore> rows) { r.*m = RecordList<S>(std::move(rows)); };
    return field;
}

// Whether R holds a list of records by their texts, itself or in a nested record, which
// readStreaming() reads as it parses.
template <class R>
bool streamsRows()
{
    static const bool streams = rowsField<R>() != nullptr;
    return streams;
}

// Reads a record straight from its JSON text, the rows of its list (see RecordList), or of the
// list of a record nested in it, taken one by one as the text is parsed: the whole reply is
// never held as one JSON value, and what is read is what read<R>() makes of the parsed text.
// `outline` receives the reply's value with an empty array in the list's place (for what is
// asked of a reply beside its record), also when a read error is then thrown; a text that is
// not JSON throws as parse() does and leaves it null.
template <class R>
R readStreaming(std::string_view utf8, bj::value &outline)
{
    outline = nullptr;
    const Field<R> *listField = rowsField<R>();
    if (!listField) {
        outline = parse(utf8);
        return read<R>(outline);
    }
    std::vector<std::string> path{listField->key};
    path.insert(path.end(), listField->rowPath.begin(), listField->rowPath.end());
    const std::string &listKey = path.back();
    RowStoreBuilder rows(*listField->rowTable);
    std::optional<std::string> rowsFailed;
    const std::function<void()> restart = [&rows, &rowsFailed] {
        rows.clear();
        rowsFailed.reset();
    };
    const std::function<void(const bj::value &)> element = [&rows, &rowsFailed, &listKey](const bj::value &v) {
        if (rowsFailed)
            return;
        try {
            rows.add(v, listKey);
        } catch (const ReadError &e) {
            rowsFailed = e.what();
        }
    };
    Diverted parsed = parseDiverting(utf8, path, restart, element);
    outline = std::move(parsed.value);
    R r = read<R>(outline);
    if (parsed.diverted) {
        if (rowsFailed)
            throw ReadError(*rowsFailed);
        listField->adoptRows(r, rows.finish());
    }
    return r;
}

// ---- reply envelopes -----------------------------------------------------------------------
// Most replies are "success", "message" and "data"; the envelope's discipline decides how the
// three are read (the records inside keep their own).

// "data" holds a list of records: a long one by their texts (RecordList), or a few records
// whole (QList).
template <class Item, Discipline D, class List = RecordList<Item>>
struct ListEnvelope {
    std::optional<bool> success;
    Text message;
    std::optional<List> data;

    static const Schema<ListEnvelope> &schema()
    {
        static const Schema<ListEnvelope> s{D,
                                            {flag("success", &ListEnvelope::success),
                                             text("message", &ListEnvelope::message), list("data", &ListEnvelope::data)}};
        return s;
    }
};

// "data" holds one record.
template <class Item, Discipline D>
struct RecordEnvelope {
    std::optional<bool> success;
    Text message;
    std::optional<Item> data;

    static const Schema<RecordEnvelope> &schema()
    {
        static const Schema<RecordEnvelope> s{D,
                                              {flag("success", &RecordEnvelope::success),
                                               text("message", &RecordEnvelope::message),
                                               record("data", &RecordEnvelope::data)}};
        return s;
    }
};

} // namespace tk::json
