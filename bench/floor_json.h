#pragma once
// How the benchmarks' floors read a value of a reply parsed by Boost.JSON: a text as it is,
// any other value as its JSON, null or absent as nothing.

#include <QString>
#include <boost/json.hpp>

namespace bench {

inline QString textOf(const boost::json::value *v)
{
    if (!v || v->is_null())
        return {};
    if (v->is_string())
        return QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()));
    return QString::fromStdString(boost::json::serialize(*v));
}

} // namespace bench
