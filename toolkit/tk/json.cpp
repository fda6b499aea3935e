#include "tk/json.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tk::json {

bj::value parse(std::string_view utf8)
{
    boost::system::error_code ec;
    bj::value v = bj::parse(utf8, ec);
    if (ec)
        throw ReadError("the reply is not valid JSON (" + ec.message() + ")");
    return v;
}

bj::value parse(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), size_t(utf8.size())));
}

QString toQString(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

bj::string fromQString(const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    return bj::string(std::string_view(utf8.constData(), size_t(utf8.size())));
}

QString numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[512];
    const double magnitude = std::fabs(value);
    // Plain digits in the everyday range, exponent notation for the very large and very small,
    // always the shortest text that reads back as the same number.
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e21);
    auto res = std::to_chars(buf, buf + sizeof buf, value,
                             plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string text(buf, res.ptr);
    if (plain) {
        if (text.find('.') == std::string::npos)
            text += ".0";
    } else {
        // "1e+21" and "1.5e-07" become "1e+21" and "1.5e-7".
        const auto e = text.find('e');
        std::string mantissa = text.substr(0, e);
        std::string exponent = text.substr(e + 1);
        const char sign = exponent[0];
        exponent = exponent.substr(1);
        while (exponent.size() > 1 && exponent[0] == '0')
            exponent.erase(0, 1);
        text = mantissa + "e" + (sign == '-' ? "-" : "+") + exponent;
    }
    return QString::fromLatin1(text.c_str());
}

static void writeTo(std::string &out, const bj::value &v)
{
    switch (v.kind()) {
    case bj::kind::null:
        out += "null";
        break;
    case bj::kind::bool_:
        out += v.get_bool() ? "true" : "false";
        break;
    case bj::kind::int64:
        out += std::to_string(v.get_int64());
        break;
    case bj::kind::uint64:
        out += std::to_string(v.get_uint64());
        break;
    case bj::kind::double_:
        out += numberText(v.get_double()).toStdString();
        break;
    case bj::kind::string:
        out += bj::serialize(v);
        break;
    case bj::kind::array: {
        out += '[';
        bool first = true;
        for (const auto &item : v.get_array()) {
            if (!first)
                out += ',';
            first = false;
            writeTo(out, item);
        }
        out += ']';
        break;
    }
    case bj::kind::object: {
        out += '{';
        bool first = true;
        for (const auto &kv : v.get_object()) {
            if (!first)
                out += ',';
            first = false;
            out += bj::serialize(bj::value(kv.key()));
            out += ':';
            writeTo(out, kv.value());
        }
        out += '}';
        break;
    }
    }
}

std::string serialize(const bj::value &value)
{
    std::string out;
    writeTo(out, value);
    return out;
}

QString textForm(const bj::value &value)
{
    switch (value.kind()) {
    case bj::kind::null:
        return QString();
    case bj::kind::bool_:
        return value.get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    case bj::kind::int64:
        return QString::number(value.get_int64());
    case bj::kind::uint64:
        return QString::number(value.get_uint64());
    case bj::kind::double_:
        return numberText(value.get_double());
    case bj::kind::string:
        return toQString(value.get_string());
    case bj::kind::array:
    case bj::kind::object:
        return QString::fromStdString(tk::json::serialize(value));
    }
    return QString();
}

std::optional<QString> textOrNull(const bj::value *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    return textForm(*value);
}

const char *kindName(const bj::value &value)
{
    switch (value.kind()) {
    case bj::kind::null:
        return "null";
    case bj::kind::bool_:
        return "a boolean";
    case bj::kind::int64:
    case bj::kind::uint64:
    case bj::kind::double_:
        return "a number";
    case bj::kind::string:
        return "a string";
    case bj::kind::array:
        return "an array";
    case bj::kind::object:
        return "an object";
    }
    return "a value";
}

const bj::object &expectObject(const bj::value &value, std::string_view what)
{
    if (!value.is_object())
        throw ReadError(std::string(what) + " is " + kindName(value) + ", not an object");
    return value.get_object();
}

} // namespace tk::json
