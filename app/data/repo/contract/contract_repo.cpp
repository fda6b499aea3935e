/*
 * Issues the contract list GET and the contract details GET through RecordRepo.
 */
#include "data/repo/contract/contract_repo.h"

#include "data/model/contract/contracts_model.h"

ContractRepo::ContractRepo(ApiClient *apiClient, QObject *parent) : RecordRepo(apiClient, parent) {}

QCoro::Task<ResponseModel> ContractRepo::getAllContracts()
{
    return get(QStringLiteral("contracts"), readerOf<ContractsModel>());
}

QCoro::Task<ResponseModel> ContractRepo::getContractDetails(const QString &contractId)
{
    // Unlike the list, which is read as a ContractsModel, the details request passes the default
    // empty reader.
    return get(recordPath(QStringLiteral("contracts"), contractId));
}
