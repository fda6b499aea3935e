#pragma once

#include "tk/controller.h"

#include <qcoro/qcorotask.h>

class PrivacyRepo;
namespace boost::json {
class value;
}

class PrivacyController : public tk::Controller {
    Q_OBJECT
public:
    explicit PrivacyController(PrivacyRepo *privacyRepo, QObject *parent = nullptr)
        : tk::Controller(parent), privacyRepo(privacyRepo)
    {
    }

    PrivacyRepo *privacyRepo;
    bool isLoading = true;
    // The HTML document the privacy screen shows ("" until one was read).
    QString document;

    QCoro::Task<> loadData();

    // "data" when it is a text, else "data"."content", else "data"."description".
    static QString documentOf(const boost::json::value &reply);
};
