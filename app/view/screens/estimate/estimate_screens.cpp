/*
 * Defines the estimate screens as one instance of the shared quote module. A single static
 * QuoteModule holds the route key, titles, details route, labels, status colour function, and
 * pointers to the Estimate fields and to EstimateController's models and loader. The list and
 * details screens both read it and register the estimate repo and controller chain.
 */
#include "view/screens/estimate/estimate_screens.h"

#include "core/route/route_helper.h"
#include "core/utils/color_resources.h"

const QuoteModule<EstimateController, Estimate, EstimateDetails> &EstimateCard::module()
{
    // This function-local static is built on the first call and then shared by every estimate
    // screen.
    static const QuoteModule<EstimateController, Estimate, EstimateDetails> m{
        QStringLiteral("estimate"),
        QStringLiteral("Estimates"),
        QStringLiteral("Estimate Details"),
        RouteHelper::estimateDetailsScreen,
        {QStringLiteral("Estimate"), QStringLiteral("Estimate Date"), &ColorResources::estimateStatusColor},
        &Estimate::estimateDate,
        &Estimate::estimateValue,
        &EstimateController::estimatesModel,
        &EstimateController::estimateDetailsModel,
        &EstimateController::loadEstimateDetails};
    return m;
}

EstimateScreen::EstimateScreen(QWidget *parent)
    : CrmListScreen(EstimateCard::module().listSetup(crm::registerChain<EstimateRepo, EstimateController>()), parent)
{
}

EstimateDetailsScreen::EstimateDetailsScreen(const QString &estimateId, QWidget *parent)
    : EstimateDetailsScreen(estimateId, crm::registerChain<EstimateRepo, EstimateController>(), parent)
{
}

// module() returns the same object each time it is called here, so the setup, texts and held
// details all come from one definition.
EstimateDetailsScreen::EstimateDetailsScreen(const QString &id, EstimateController *c, QWidget *parent)
    : QuoteDetailsScreen(EstimateCard::module().detailsSetup(c, id), c, EstimateCard::module().texts,
                         EstimateCard::module().held(c), parent)
{
}

QWidget *EstimateDetailsScreen::build(const QVariant &argument)
{
    // The route argument is reduced to an id, and the public constructor then registers its own
    // controller chain.
    return new EstimateDetailsScreen(RouteHelper::idArgument(argument));
}
