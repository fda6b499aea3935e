#pragma once
// What the repositories of the record modules share: the registered API client and the shape
// of their requests (a GET below the base URL that sends the access token).

#include "data/model/global/response_model.h"
#include "data/services/reply_decoder.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

class ApiClient;

class RecordRepo : public QObject {
    Q_OBJECT
public:
    ApiClient *apiClient;

protected:
    explicit RecordRepo(ApiClient *apiClient, QObject *parent = nullptr);

    // GET UrlContainer::baseUrl() + path, with the access token; `reader` makes the record
    // of the reply where the reply is decoded (see ApiClient::request).
    QCoro::Task<ResponseModel> get(const QString &path, RecordReader reader = {}) const;

    // "<collection>/<id>" or "<collection>/<id>/<rest>". The id comes from a reply or a route
    // argument, so it travels as exactly one path segment, whatever it holds.
    static QString recordPath(const QString &collection, const QString &id, const QString &rest = {});
};
