#pragma once
// The contract list and the open contract, shared by the list and the details screen.

#include "data/controller/common/record_controller.h"
#include "data/model/contract/contracts_model.h"
#include "data/repo/contract/contract_repo.h"

class ContractController : public PricedRecordController {
    Q_OBJECT
public:
    explicit ContractController(ContractRepo *contractRepo, QObject *parent = nullptr);

    ContractRepo *contractRepo;
    ContractsModel contractsModel;
    ContractDetailsModel contractDetailsModel;

    QCoro::Task<> initialData(bool shouldLoad = true);
    QCoro::Task<> loadContracts();
    QCoro::Task<> loadContractDetails(QString contractId);
};
