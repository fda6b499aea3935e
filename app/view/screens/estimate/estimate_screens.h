#pragma once
// The estimates: the list ("/estimate_screen") of estimate cards on an edge in the status
// colour, pulled to refresh (its no-data element does not pull), and one estimate's details
// ("/estimate_details_screen", the estimate id as argument) with its items and totals, pulled
// to refresh.

#include "data/controller/estimate/estimate_controller.h"
#include "view/components/quote_screens.h"

class EstimateCard {
public:
    EstimateCard() = delete;
    static const QuoteModule<EstimateController, Estimate, EstimateDetails> &module();
    static RecordCard contentOf(const Estimate &estimate, const QString &currency)
    {
        return module().cardOf(estimate, currency);
    }
};

class EstimateScreen : public CrmListScreen {
    Q_OBJECT
public:
    explicit EstimateScreen(QWidget *parent = nullptr);
};

class EstimateDetailsScreen : public QuoteDetailsScreen {
    Q_OBJECT
public:
    explicit EstimateDetailsScreen(const QString &estimateId, QWidget *parent = nullptr);
    static QWidget *build(const QVariant &argument);

private:
    EstimateDetailsScreen(const QString &estimateId, EstimateController *controller, QWidget *parent);
};
