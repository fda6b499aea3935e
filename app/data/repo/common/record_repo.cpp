/*
 * The shared GET of the record repositories and their record-path builder.
 */
#include "data/repo/common/record_repo.h"

#include "core/utils/url_container.h"
#include "data/services/api_client.h"

RecordRepo::RecordRepo(ApiClient *apiClient, QObject *parent) : QObject(parent), apiClient(apiClient) {}

QCoro::Task<ResponseModel> RecordRepo::get(const QString &path, RecordReader reader) const
{
    // Sends no body, with passHeader true so the token goes along; the reader is moved on to the
    // client.
    return apiClient->request(UrlContainer::baseUrl() + path, QStringLiteral("get"), {}, {.passHeader = true},
                              std::move(reader));
}

QString RecordRepo::recordPath(const QString &collection, const QString &id, const QString &rest)
{
    QString path = collection + QLatin1Char('/') + UrlContainer::pathSegment(id);
    // rest is appended unchanged, so it may span several segments. An empty rest adds no trailing
    // slash.
    if (!rest.isEmpty())
        path += QLatin1Char('/') + rest;
    return path;
}
