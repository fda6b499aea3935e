/*
 * Declares the contract repository, whose list and details requests are both GETs made through the
 * shared RecordRepo.
 */
#pragma once
// The two contract requests.

#include "data/repo/common/record_repo.h"

class ContractRepo : public RecordRepo {
    Q_OBJECT
public:
    explicit ContractRepo(ApiClient *apiClient, QObject *parent = nullptr);

    QCoro::Task<ResponseModel> getAllContracts();
    QCoro::Task<ResponseModel> getContractDetails(const QString &contractId);
};
