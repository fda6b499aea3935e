#pragma once
// The contracts: the list ("/contract_screen") of contract cards, every edge light blue
// whatever the status, pulled to refresh (its no-data element does not pull), and one
// contract's details ("/contract_details_screen", the contract id as argument) with its HTML
// content; the details page does not pull.

#include "data/model/contract/contracts_model.h"
#include "view/components/crm_screens.h"

class ContractController;
class DetailsHeader;
class QLabel;
namespace tk {
class HtmlView;
}

class ContractCard {
public:
    ContractCard() = delete;
    static inline const QColor edge{0x03, 0x9B, 0xE5};
    static RecordCard contentOf(const Contract &contract, const QString &currency);
};

class ContractsScreen : public CrmListScreen {
    Q_OBJECT
public:
    explicit ContractsScreen(QWidget *parent = nullptr);
};

class ContractDetailsScreen : public CrmDetailsScreen {
    Q_OBJECT
public:
    explicit ContractDetailsScreen(const QString &contractId, QWidget *parent = nullptr);
    static QWidget *build(const QVariant &argument);

    DetailsHeader *header() const { return m_header; }
    QList<QLabel *> lines() const { return m_lines; }
    tk::HtmlView *content() const { return m_content; }

private:
    ContractDetailsScreen(const QString &contractId, ContractController *controller, QWidget *parent);
    void fill();

    ContractController *m_controller;
    DetailsHeader *m_header;
    QList<QLabel *> m_lines;
    tk::HtmlView *m_content;
};
