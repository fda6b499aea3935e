/*
 * Holds the profile record and a loading flag that starts true, which loadData clears after its
 * single request answers.
 */
#pragma once

#include "data/model/profile/profile_model.h"
#include "tk/controller.h"

#include <qcoro/qcorotask.h>

class ProfileRepo;

class ProfileController : public tk::Controller {
    Q_OBJECT
public:
    explicit ProfileController(ProfileRepo *profileRepo, QObject *parent = nullptr)
        : tk::Controller(parent), profileRepo(profileRepo)
    {
    }

    ProfileRepo *profileRepo;
    bool isLoading = true;
    ProfileModel profileModel;

    QCoro::Task<> loadData();
};
