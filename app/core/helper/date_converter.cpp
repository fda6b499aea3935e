#include "core/helper/date_converter.h"

#include <QDate>
#include <QLocale>
#include <QTime>

QString DateConverter::formatValidityDate(const QString &date)
{
    // Date and time are checked apart, so that no time zone comes into it (a local time that a
    // clock change skips would otherwise read as invalid). The server writes 24-hour times; a
    // strict parse turns every malformed or impossible date (a 30th of February, a missing time)
    // into "" instead of a rolled-over one.
    if (date.size() != 19 || date.at(10) != QLatin1Char(' '))
        return QString();
    const QDate day = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(date.mid(11), QStringLiteral("HH:mm:ss"));
    if (!day.isValid() || !time.isValid())
        return QString();
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QStringLiteral("dd MMM yyyy"));
}
