/*
 * Reads a change reply. `success` becomes a plain bool, while `message` is stored as raw JSON and
 * its type is checked only when `messageOr` is called, so a message of the wrong type fails only
 * where it is shown.
 */
#include "data/model/global/action_reply.h"

using namespace tk::json;

QString ActionReply::messageOr(const QString &fallback) const
{
    // The reader stores null both for a missing key and for an explicit null, so both give the
    // fallback.
    if (message.is_null())
        return fallback;
    if (!message.is_string())
        throw ReadError(std::string("\"message\" is ") + kindName(message) + ", expected a string");
    return toQString(message.get_string());
}

const Schema<ActionReply> &ActionReply::schema()
{
    static const Schema<ActionReply> s{
        Discipline::Lenient,
        {custom<ActionReply>(
             "success",
             [](ActionReply &r, const bj::value *v, Discipline) { r.success = v && v->is_bool() && v->get_bool(); },
             [](const ActionReply &r, bj::object &o) { o["success"] = r.success; }),
         custom<ActionReply>(
             "message", [](ActionReply &r, const bj::value *v, Discipline) { r.message = v ? *v : bj::value(); },
             [](const ActionReply &r, bj::object &o) { o["message"] = r.message; })}};
    return s;
}
