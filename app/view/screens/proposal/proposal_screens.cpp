/*
 * Builds the proposal list and details screens from one QuoteModule. The module names the
 * proposal's texts, date and value fields, details route and controller members, and both screens
 * take their setup from it.
 */
#include "view/screens/proposal/proposal_screens.h"

#include "core/route/route_helper.h"
#include "core/utils/color_resources.h"

const QuoteModule<ProposalController, Proposal, ProposalDetails> &ProposalCard::module()
{
    // A function-local static: it is built once, on first use, and the cards and both screens
    // share it.
    static const QuoteModule<ProposalController, Proposal, ProposalDetails> m{
        QStringLiteral("proposal"),
        QStringLiteral("Proposals"),
        QStringLiteral("Proposal Details"),
        RouteHelper::proposalDetailsScreen,
        {QStringLiteral("Proposal"), QStringLiteral("Proposal Date"), &ColorResources::proposalStatusColor},
        &Proposal::proposalDate,
        &Proposal::proposalValue,
        &ProposalController::proposalsModel,
        &ProposalController::proposalDetailsModel,
        &ProposalController::loadProposalDetails};
    return m;
}

ProposalScreen::ProposalScreen(QWidget *parent)
    : CrmListScreen(ProposalCard::module().listSetup(crm::registerChain<ProposalRepo, ProposalController>()), parent)
{
}

// The public constructor gets the controller through crm::registerChain and delegates. This way
// detailsSetup, the screen and held all receive the same controller.
ProposalDetailsScreen::ProposalDetailsScreen(const QString &proposalId, QWidget *parent)
    : ProposalDetailsScreen(proposalId, crm::registerChain<ProposalRepo, ProposalController>(), parent)
{
}

ProposalDetailsScreen::ProposalDetailsScreen(const QString &id, ProposalController *c, QWidget *parent)
    : QuoteDetailsScreen(ProposalCard::module().detailsSetup(c, id), c, ProposalCard::module().texts,
                         ProposalCard::module().held(c), parent)
{
}

QWidget *ProposalDetailsScreen::build(const QVariant &argument)
{
    // RouteHelper::idArgument turns the route argument into the proposal id.
    return new ProposalDetailsScreen(RouteHelper::idArgument(argument));
}
