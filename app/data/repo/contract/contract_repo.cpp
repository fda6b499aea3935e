#include "data/repo/contract/contract_repo.h"

ContractRepo::ContractRepo(ApiClient *apiClient, QObject *parent) : RecordRepo(apiClient, parent) {}

QCoro::Task<ResponseModel> ContractRepo::getAllContracts()
{
    return get(QStringLiteral("contracts"));
}

QCoro::Task<ResponseModel> ContractRepo::getContractDetails(const QString &contractId)
{
    return get(recordPath(QStringLiteral("contracts"), contractId));
}
