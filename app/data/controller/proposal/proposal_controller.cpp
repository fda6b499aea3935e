#include "data/controller/proposal/proposal_controller.h"

ProposalController::ProposalController(ProposalRepo *proposalRepo, QObject *parent)
    : LineItemsController(proposalRepo ? proposalRepo->apiClient : nullptr, parent), proposalRepo(proposalRepo)
{
}

QCoro::Task<> ProposalController::initialData(bool shouldLoad)
{
    return loadInitial(shouldLoad, [this] { return loadProposals(); });
}

QCoro::Task<> ProposalController::loadProposals()
{
    return loadList(proposalRepo->getAllProposals(), proposalsModel);
}

QCoro::Task<> ProposalController::loadProposalDetails(QString proposalId)
{
    // A reply that cannot be read keeps the open proposal. The subtotal is
    // always that of the proposal held, also after a failed refresh.
    return loadDetails(proposalId, proposalRepo->getProposalDetails(proposalId), proposalDetailsModel, {}, [this](bool) {
        subtotal = LineAmounts::subtotalOf(proposalDetailsModel.data ? proposalDetailsModel.data->items : std::nullopt);
    });
}
