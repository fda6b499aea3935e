/*
 * Loads the contract list and one contract's details through the repository. Each load is handed
 * to the PricedRecordController helpers with the model it fills.
 */
#include "data/controller/contract/contract_controller.h"

// A null repository only gives the base a null API client; the load methods still dereference
// contractRepo.
ContractController::ContractController(ContractRepo *contractRepo, QObject *parent)
    : PricedRecordController(contractRepo ? contractRepo->apiClient : nullptr, parent), contractRepo(contractRepo)
{
}

QCoro::Task<> ContractController::initialData(bool shouldLoad)
{
    return loadInitial(shouldLoad, [this] { return loadContracts(); });
}

QCoro::Task<> ContractController::loadContracts()
{
    return loadList(contractRepo->getAllContracts(), contractsModel);
}

QCoro::Task<> ContractController::loadContractDetails(QString contractId)
{
    // A reply that cannot be read keeps the open contract.
    return loadDetails(contractId, contractRepo->getContractDetails(contractId), contractDetailsModel, {});
}
