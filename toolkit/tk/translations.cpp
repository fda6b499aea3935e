/*
 * Keeps translation tables in the order their locale keys were first added and answers a lookup
 * from the first table whose language part equals the current language. Every change emits changed
 * so that shown texts can be looked up again.
 */
#include "tk/translations.h"

namespace tk {

Translations &Translations::instance()
{
    static Translations t;
    return t;
}

void Translations::addTable(const QString &localeKey, QHash<QString, QString> table)
{
    for (auto &entry : m_tables) {
        if (entry.first == localeKey) {
            // Merging overwrites the keys both hashes hold, so the newer table wins for them.
            entry.second.insert(table);
            emit changed();
            return;
        }
    }
    m_tables.append({localeKey, std::move(table)});
    emit changed();
}

void Translations::clear()
{
    m_tables.clear();
    emit changed();
}

void Translations::setLanguage(const QString &languageCode)
{
    if (m_language == languageCode)
        return;
    m_language = languageCode;
    emit changed();
}

static QString languageOf(const QString &localeKey)
{
    // "fr_US" gives "fr"; a key with no underscore is a language by itself.
    const int cut = localeKey.indexOf(QLatin1Char('_'));
    return cut < 0 ? localeKey : localeKey.left(cut);
}

QString Translations::lookup(const QString &text) const
{
    for (const auto &entry : m_tables) {
        if (languageOf(entry.first) != m_language)
            continue;
        const auto it = entry.second.constFind(text);
        if (it != entry.second.constEnd())
            return it.value();
    }
    return text;
}

QStringList Translations::localeKeys() const
{
    QStringList keys;
    for (const auto &entry : m_tables)
        keys << entry.first;
    return keys;
}

} // namespace tk
