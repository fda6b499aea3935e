#pragma once
// The card of one project, in the project list and in the legacy overview: the title and the
// status label, the description on one line, the company and the deadline, on an edge in the
// project's status colour. A tap opens the project's details; a project without id opens
// nothing.
//
// A list shows many through RecordCardList with contentOf(); ProjectCard is the card as a
// widget of its own.

#include "data/model/project/projects_model.h"
#include "view/components/record_card_list.h"

class ProjectCard : public RecordCardWidget {
    Q_OBJECT
public:
    explicit ProjectCard(const Project &project, QWidget *parent = nullptr);

    // What the card shows of `project` (`context` is unused: projects show no amount).
    static RecordCard contentOf(const Project &project, const QString &context = {});
    // Opens the details of the project `id` (nothing for an empty id).
    static void openDetails(const QString &id);
};
