#pragma once
// The work behind the splash screen: the stored language, the server's public settings, and
// the road on one second after the reply.

#include "tk/controller.h"

#include <qcoro/qcorotask.h>

class SplashRepo;
class LocalizationController;

class SplashController : public tk::Controller {
    Q_OBJECT
public:
    SplashController(SplashRepo *splashRepo, LocalizationController *localizationController, QObject *parent = nullptr);

    SplashRepo *splashRepo;
    LocalizationController *localizationController;

    // The wait between the handled reply and the routing; a member so tests can wait less.
    int routingDelayMs = 1000;

    QCoro::Task<> gotoNextPage();
    QCoro::Task<> loadLanguage();
    QCoro::Task<> getData(bool remembered, bool onboarded);
};
