/*
 * Helpers the plug-ins share to read a call's JSON arguments, send JSON replies through the
 * engine's C functions and find the engine view's widget. Results are serialised to text before
 * the engine receives them.
 */
#include "method_call.h"

#include <QString>
#include <QWidget>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace norvex::plugins {

std::optional<boost::json::value> parseArguments(const char *argumentsJson)
{
    boost::system::error_code error;
    // A null argument string parses as JSON null, so a call without arguments is no error; only a
    // parse error gives nullopt.
    boost::json::value value = boost::json::parse(argumentsJson ? argumentsJson : "null", error);
    if (error)
        return std::nullopt;
    return value;
}

std::optional<QString> textArgument(const boost::json::value &arguments, const char *key)
{
    const boost::json::object *object = arguments.if_object();
    if (!object)
        return std::nullopt;
    const boost::json::value *value = object->if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const boost::json::string &text = value->get_string();
    // The length is passed explicitly, so the text keeps any embedded zero bytes.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void respond(NorvexMethodCallRef call, const boost::json::value &result)
{
    // The serialised string is a temporary; its c_str pointer stays valid only until this
    // statement ends, which covers the engine call.
    NorvexMethodCallRespondSuccess(call, boost::json::serialize(result).c_str());
}

void respondBadArguments(NorvexMethodCallRef call, const char *message)
{
    NorvexMethodCallRespondError(call, "bad_arguments", message);
}

boost::json::value toJson(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(utf8.constData(), std::size_t(utf8.size()));
}

QWidget *engineView(NorvexPluginRegistrarRef registrar)
{
    NorvexViewRef view = NorvexRegistrarGetView(registrar);
    // A registrar without a view gives null.
    return view ? static_cast<QWidget *>(NorvexViewGetNativeWindow(view)) : nullptr;
}

} // namespace norvex::plugins
