#pragma once
// The current server and the URLs built from it. Getters are computed on every access, so a
// new server takes effect with the next request or image.

#include <QRegularExpression>
#include <QString>

class UrlContainer {
public:
    UrlContainer() = delete;

    static QString domainUrl;
    static QString baseUrl();
    static QString profileImgUrl();
    static QString attachmentUrl();
    static const QRegularExpression emailValidatorRegExp;

    // The built-in servers: production (the default of a fresh installation) and the local
    // staging server.
    static QString productionUrl();
    static QString stagingUrl();

    // Outside text placed into a request path travels as exactly one path segment.
    static QString pathSegment(const QString &value);
    // A query value, percent-encoded as a URI component (a blank becomes %20).
    static QString queryValue(const QString &value);
};
