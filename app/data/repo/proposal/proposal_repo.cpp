/*
 * Proposal requests through RecordRepo's get: the list is read into ProposalsModel, a single
 * proposal is not.
 */
#include "data/repo/proposal/proposal_repo.h"

#include "data/model/proposal/proposals_model.h"

ProposalRepo::ProposalRepo(ApiClient *apiClient, QObject *parent) : RecordRepo(apiClient, parent) {}

QCoro::Task<ResponseModel> ProposalRepo::getAllProposals()
{
    // The reader makes the list reply come back parsed as ProposalsModel.
    return get(QStringLiteral("proposals"), readerOf<ProposalsModel>());
}

QCoro::Task<ResponseModel> ProposalRepo::getProposalDetails(const QString &proposalId)
{
    // recordPath joins the resource and the id; no reader is passed.
    return get(recordPath(QStringLiteral("proposals"), proposalId));
}
