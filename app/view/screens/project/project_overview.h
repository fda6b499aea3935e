#pragma once
// The Overview tab of a project: its title and status, a card with the company, the price and
// the two dates, and a card with the description. Filled from the open project; it loads
// nothing itself.

#include "data/model/project/project_details_model.h"

#include <QWidget>

class QLabel;

class ProjectOverview : public QWidget {
    Q_OBJECT
public:
    explicit ProjectOverview(QWidget *parent = nullptr);

    // `currency`: the stored currency symbol, "" when none is stored.
    void setProject(const ProjectDetails &project, const QString &currency);

    // The status as the tab shows it: translated, then capitalised word by word; "" for none.
    static QString statusText(const std::optional<QString> &status);
    // The currency followed by the price, or by "-" when there is none.
    static QString priceText(const std::optional<QString> &price, const QString &currency);

private:
    QLabel *m_title;
    QLabel *m_status;
    QLabel *m_company;
    QLabel *m_price;
    QLabel *m_start;
    QLabel *m_deadline;
    QLabel *m_description;
};
