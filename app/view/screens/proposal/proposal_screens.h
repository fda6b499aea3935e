#pragma once
// The proposals, built like the estimates: the list ("/proposal_screen") and one proposal's
// details ("/proposal_details_screen", the proposal id as argument). The proposal date stands
// under the caption "Proposal Date".

#include "data/controller/proposal/proposal_controller.h"
#include "view/components/quote_screens.h"

class ProposalCard {
public:
    ProposalCard() = delete;
    static const QuoteModule<ProposalController, Proposal, ProposalDetails> &module();
    static RecordCard contentOf(const Proposal &proposal, const QString &currency)
    {
        return module().cardOf(proposal, currency);
    }
};

class ProposalScreen : public CrmListScreen {
    Q_OBJECT
public:
    explicit ProposalScreen(QWidget *parent = nullptr);
};

class ProposalDetailsScreen : public QuoteDetailsScreen {
    Q_OBJECT
public:
    explicit ProposalDetailsScreen(const QString &proposalId, QWidget *parent = nullptr);
    static QWidget *build(const QVariant &argument);

private:
    ProposalDetailsScreen(const QString &proposalId, ProposalController *controller, QWidget *parent);
};
