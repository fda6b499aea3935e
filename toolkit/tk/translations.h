#pragma once
// Translation lookup: the key is the English text itself. Tables are added under a locale key
// ("fr_US") and dropped all at once; a table counts for the current language whatever its
// country. A text no table of the current language holds is shown as written.

#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>
#include <utility>

namespace tk {

class Translations : public QObject {
    Q_OBJECT
public:
    static Translations &instance();

    void addTable(const QString &localeKey, QHash<QString, QString> table);
    void clear();
    void setLanguage(const QString &languageCode);
    QString languageCode() const { return m_language; }
    QString lookup(const QString &text) const;
    QStringList localeKeys() const;

signals:
    void changed();

private:
    QVector<std::pair<QString, QHash<QString, QString>>> m_tables;
    QString m_language = QStringLiteral("en");
};

inline QString tr(const QString &text) { return Translations::instance().lookup(text); }
inline QString tr(const char *text) { return Translations::instance().lookup(QString::fromUtf8(text)); }

// A text that is looked up later, where it is shown (a label kept in a table, a caption a widget
// looks up again at every change of language), returned as it is. Marked so that the
// translation files can be held against every text the application shows.
inline QString trKey(const char *text) { return QString::fromUtf8(text); }

} // namespace tk
