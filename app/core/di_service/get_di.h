#pragma once
// Registration of the start-up services.

#include <QHash>
#include <QString>
#include <qcoro/qcorotask.h>

namespace tk {
class SettingsStore;
}

// Locale key ("en_US") to a table from source text to translation.
using TranslationMap = QHash<QString, QHash<QString, QString>>;

namespace di {

// The process-wide settings store, opened at the first call (nullptr with `error` set when it
// cannot be opened).
tk::SettingsStore *openSettingsStore(QString *error = nullptr);

// Registers the start-up services and returns the translation map with its one entry.
QCoro::Task<TranslationMap> init();

} // namespace di
