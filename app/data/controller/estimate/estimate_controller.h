#pragma once
// The estimate list and the open estimate with its subtotal, shared by the list and the details
// screen.

#include "data/controller/common/record_controller.h"
#include "data/model/estimate/estimates_model.h"
#include "data/repo/estimate/estimate_repo.h"

class EstimateController : public LineItemsController {
    Q_OBJECT
public:
    explicit EstimateController(EstimateRepo *estimateRepo, QObject *parent = nullptr);

    EstimateRepo *estimateRepo;
    EstimatesModel estimatesModel;
    EstimateDetailsModel estimateDetailsModel;

    QCoro::Task<> initialData(bool shouldLoad = true);
    QCoro::Task<> loadEstimates();
    QCoro::Task<> loadEstimateDetails(QString estimateId);
};
