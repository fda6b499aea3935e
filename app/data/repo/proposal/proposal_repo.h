/*
 * A RecordRepo for proposals: the list, and one proposal by id, each as a coroutine task yielding
 * a ResponseModel.
 */
#pragma once
// The two proposal requests.

#include "data/repo/common/record_repo.h"

class ProposalRepo : public RecordRepo {
    Q_OBJECT
public:
    explicit ProposalRepo(ApiClient *apiClient, QObject *parent = nullptr);

    QCoro::Task<ResponseModel> getAllProposals();
    QCoro::Task<ResponseModel> getProposalDetails(const QString &proposalId);
};
