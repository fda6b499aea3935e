#pragma once
// What the native plug-ins share to answer a method call: JSON arguments in, JSON results out.

#include "norvex/engine.h"

#include <boost/json/value.hpp>
#include <optional>

class QString;
class QWidget;

namespace norvex::plugins {

// The call's arguments; nothing when they are not valid JSON.
std::optional<boost::json::value> parseArguments(const char *argumentsJson);

// The text under `key` of an arguments object; nothing when it is absent or not a text.
std::optional<QString> textArgument(const boost::json::value &arguments, const char *key);

void respond(NorvexMethodCallRef call, const boost::json::value &result);
void respondBadArguments(NorvexMethodCallRef call, const char *message);

boost::json::value toJson(const QString &text);

// The engine's view of the registrar, as a parent for the windows a plug-in opens. The
// native window of a view is a QWidget on the desktops the plug-ins are built for with Qt.
QWidget *engineView(NorvexPluginRegistrarRef registrar);

} // namespace norvex::plugins
