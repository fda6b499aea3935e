#pragma once
// The Comments tab of a project: one card per comment of the open project, in the reply's
// order, or the no-data view when it has none. The comments come with the project's details;
// the tab sends no request of its own.
//
// A comment card shows the comment as plain text, its attachments as pictures from the
// attachment folder (no download, no link), the author and the date.

#include "data/model/project/project_details_model.h"
#include "view/components/comment_card.h"

#include <QWidget>

// A picture attached to a project's comment; one that cannot be loaded, or that is no
// picture, shows the grey no-data picture 200 high in its place.
class ProjectAttachment : public CommentAttachment {
    Q_OBJECT
public:
    explicit ProjectAttachment(const QString &fileName, QWidget *parent = nullptr);
};

class ProjectComment : public CommentCard {
    Q_OBJECT
public:
    explicit ProjectComment(const ProjectDetailsComment &comment, QWidget *parent = nullptr);
};

class ProjectComments : public QWidget {
    Q_OBJECT
public:
    explicit ProjectComments(QWidget *parent = nullptr);

    // Shows `comments`; the cards are made again only for another list.
    void setComments(const std::optional<QList<ProjectDetailsComment>> &comments);
    int cardCount() const;

private:
    // The list shown, held so that its data (and so its address) stays while it is shown.
    QList<ProjectDetailsComment> m_shown;
    bool m_hasList = false;
    QWidget *m_list;
    QWidget *m_empty;
};
