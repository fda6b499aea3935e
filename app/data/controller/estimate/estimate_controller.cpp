#include "data/controller/estimate/estimate_controller.h"

EstimateController::EstimateController(EstimateRepo *estimateRepo, QObject *parent)
    : LineItemsController(estimateRepo ? estimateRepo->apiClient : nullptr, parent), estimateRepo(estimateRepo)
{
}

QCoro::Task<> EstimateController::initialData(bool shouldLoad)
{
    return loadInitial(shouldLoad, [this] { return loadEstimates(); });
}

QCoro::Task<> EstimateController::loadEstimates()
{
    return loadList(estimateRepo->getAllEstimates(), estimatesModel);
}

QCoro::Task<> EstimateController::loadEstimateDetails(QString estimateId)
{
    // A reply that cannot be read keeps the open estimate. The subtotal is
    // always that of the estimate held, also after a failed refresh.
    return loadDetails(estimateId, estimateRepo->getEstimateDetails(estimateId), estimateDetailsModel, {}, [this](bool) {
        subtotal = LineAmounts::subtotalOf(estimateDetailsModel.data ? estimateDetailsModel.data->items : std::nullopt);
    });
}
