#pragma once
// The proposal list and the open proposal with its subtotal, shared by the list and the details
// screen.

#include "data/controller/common/record_controller.h"
#include "data/model/proposal/proposals_model.h"
#include "data/repo/proposal/proposal_repo.h"

class ProposalController : public LineItemsController {
    Q_OBJECT
public:
    explicit ProposalController(ProposalRepo *proposalRepo, QObject *parent = nullptr);

    ProposalRepo *proposalRepo;
    ProposalsModel proposalsModel;
    ProposalDetailsModel proposalDetailsModel;

    QCoro::Task<> initialData(bool shouldLoad = true);
    QCoro::Task<> loadProposals();
    QCoro::Task<> loadProposalDetails(QString proposalId);
};
