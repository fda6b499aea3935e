#pragma once
// The reply of an operations request that changes something (a task's status, a note, a new
// task): only its "success" and "message" are read. "success" counts only as the boolean
// true. The message is read when it is shown: one that is neither text nor null fails there,
// as an undecodable reply does.

#include "tk/record.h"

#include <boost/json/value.hpp>

struct ActionReply {
    bool success = false;
    boost::json::value message; // as received; null when absent

    // The message, or `fallback` when it is absent or null; throws tk::json::ReadError when
    // it is not text.
    QString messageOr(const QString &fallback) const;

    static const tk::json::Schema<ActionReply> &schema();
};
