#pragma once
// The Comments tab of a project: one card per comment of the open project, in the reply's
// order, or the no-data view when it has none. The comments come with the project's details;
// the tab sends no request of its own.
//
// A comment card shows the comment as plain text, its attachments as pictures from the
// attachment folder (no download, no link), the author and the date.

#include "data/model/project/project_details_model.h"

#include <QWidget>

namespace tk {
class NetworkImage;
class Picture;
} // namespace tk

// One attachment picture, 200 high. While it loads the no-data picture stands small and grey
// in its place; a file that cannot be loaded, or that is no picture, shows it 200 high.
class ProjectAttachment : public QWidget {
    Q_OBJECT
public:
    explicit ProjectAttachment(const CommentFile &file, QWidget *parent = nullptr);

    // The attachment folder followed by the file's name, as one path segment.
    static QString urlOf(const CommentFile &file);
    tk::NetworkImage *image() const { return m_image; }
    tk::Picture *placeholder() const { return m_placeholder; }

private:
    void settle();

    tk::NetworkImage *m_image;
    tk::Picture *m_placeholder;
};

class ProjectComment : public QWidget {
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
