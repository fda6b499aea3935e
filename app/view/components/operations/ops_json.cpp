/*
 * Reads operations replies held as Boost.JSON values. asSent rebuilds a value with its numbers
 * replaced by their written text. The success, refusal and data helpers probe a reply's envelope
 * without ever throwing. The map readers come in two kinds. The lenient ones (text, shownText,
 * wholeNumber) fall back when a value is missing or odd. The strict ones (mapsOf, mapOrNone,
 * strictText, messageOf) throw tk::json::ReadError naming the field, and logFailure writes such an
 * error to the debug console.
 */
#include "view/components/operations/ops_json.h"

#include "tk/json.h"

#include <QDebug>

namespace ops {

// Arrays and objects are copied member by member through recursion. Only numbers change, and only
// those for which the document kept a written form.
bj::value asSent(const tk::json::Document &document, const bj::value &value)
{
    switch (value.kind()) {
    case bj::kind::int64:
    case bj::kind::uint64:
    case bj::kind::double_:
        if (const auto written = document.writtenForm(value))
            return bj::string(*written);
        // A number with no kept written form is returned unchanged, still as a number.
        return value;
    case bj::kind::array: {
        bj::array copy;
        copy.reserve(value.get_array().size());
        for (const bj::value &item : value.get_array())
            copy.push_back(asSent(document, item));
        return copy;
    }
    case bj::kind::object: {
        bj::object copy;
        copy.reserve(value.get_object().size());
        for (const auto &member : value.get_object())
            copy.emplace(member.key(), asSent(document, member.value()));
        return copy;
    }
    default:
        return value;
    }
}

bool isSuccess(const bj::value &reply)
{
    // A non-object reply, a missing key or a non-boolean "success" (such as the string "true")
    // makes both isSuccess and isRefusal false, so a reply can be neither.
    const bj::value *success = reply.is_object() ? reply.get_object().if_contains("success") : nullptr;
    return success && success->is_bool() && success->get_bool();
}

bool isRefusal(const bj::value &reply)
{
    const bj::value *success = reply.is_object() ? reply.get_object().if_contains("success") : nullptr;
    return success && success->is_bool() && !success->get_bool();
}

const bj::value *dataOf(const bj::value &reply)
{
    const bj::value *data = reply.is_object() ? reply.get_object().if_contains("data") : nullptr;
    // A present but null "data" counts as absent, so callers test a single pointer.
    return data && !data->is_null() ? data : nullptr;
}

Maps mapsOf(const bj::value &list, std::string_view what)
{
    if (!list.is_array())
        throw tk::json::ReadError(std::string(what) + " is " + tk::json::kindName(list) + ", not a list");
    Maps maps;
    maps.reserve(qsizetype(list.get_array().size()));
    // Each element must be an object; the first one that is not throws, labelled "<what> element".
    for (const bj::value &item : list.get_array())
        maps.append(tk::json::expectObject(item, std::string(what) + " element"));
    return maps;
}

std::optional<Map> mapOrNone(const bj::value *value, std::string_view what)
{
    if (!value || value->is_null())
        return std::nullopt;
    return tk::json::expectObject(*value, what);
}

QString text(const Map &map, std::string_view key, const QString &fallback)
{
    const bj::value *value = map.if_contains(key);
    // textForm turns any non-null kind into text, so a number or a boolean also reads as a string.
    return value && !value->is_null() ? tk::json::textForm(*value) : fallback;
}

std::optional<QString> shownText(const Map &map, std::string_view key)
{
    const QString shown = text(map, key);
    // An empty string and an absent key both give none.
    if (shown.isEmpty())
        return std::nullopt;
    return shown;
}

std::optional<qint64> wholeNumber(const Map &map, std::string_view key)
{
    bool ok = false;
    // Whitespace is trimmed first, so " 42 " reads as 42, while "4.5" or an empty text fails and
    // gives none.
    const qint64 number = text(map, key).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<QString> strictText(const Map &map, std::string_view key)
{
    const bj::value *value = map.if_contains(key);
    if (!value || value->is_null())
        return std::nullopt;
    // Only a JSON string is accepted here; a number throws instead of being converted.
    if (!value->is_string())
        throw tk::json::ReadError("\"" + std::string(key) + "\" is " + tk::json::kindName(*value) + ", not a text");
    return tk::json::toQString(value->get_string());
}

std::optional<QString> messageOf(const bj::value &reply)
{
    if (!reply.is_object())
        return std::nullopt;
    return strictText(reply.get_object(), "message");
}

void logFailure(const char *prefix, const std::exception &error)
{
    // noquote keeps qDebug from wrapping the message in quotes.
    qDebug().noquote() << QString::fromUtf8(prefix) + QString::fromUtf8(error.what());
}

} // namespace ops
