/*
 * Builds the server URLs from the changeable domainUrl, trimming its trailing slashes first, and
 * percent-encodes outside text for request paths and queries.
 */
#include "core/utils/url_container.h"

#include <QUrl>

QString UrlContainer::domainUrl = QStringLiteral(NORVEX_PRODUCTION_URL);

const QRegularExpression UrlContainer::emailValidatorRegExp(QStringLiteral("^[a-zA-Z0-9.]+@[a-zA-Z0-9]+\\.[a-zA-Z]+"));

// Removes every trailing slash, so a domain ending in "//" still gets exactly one slash before
// "customersapi/".
static QString withoutTrailingSlashes(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QString UrlContainer::baseUrl()
{
    return withoutTrailingSlashes(domainUrl) + QStringLiteral("/customersapi/");
}

QString UrlContainer::profileImgUrl()
{
    return withoutTrailingSlashes(domainUrl) + QStringLiteral("/files/profile_images/");
}

QString UrlContainer::attachmentUrl()
{
    return withoutTrailingSlashes(domainUrl) + QStringLiteral("/files/timeline_files/");
}

QString UrlContainer::productionUrl()
{
    return QStringLiteral(NORVEX_PRODUCTION_URL);
}

QString UrlContainer::stagingUrl()
{
    return QStringLiteral(NORVEX_STAGING_URL);
}

// With the default exclusions a '/' becomes %2F, so the value cannot split into several path
// segments.
QString UrlContainer::pathSegment(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString UrlContainer::queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
