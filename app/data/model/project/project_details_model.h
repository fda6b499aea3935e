#pragma once
// The open project (GET "projects/<id>"): the 27 keys of the list record, read strictly, and
// its comments.

#include "data/model/project/projects_model.h"

struct CommentFile {
    tk::json::Text fileName, fileSize, fileId, serviceType;

    static const tk::json::Schema<CommentFile> &schema();
};

struct ProjectDetailsComment {
    tk::json::Text id, createdBy, createdAt, description;
    std::optional<QList<CommentFile>> files; // written as null when there is no list
    tk::json::Text projectId, commentId, taskId, fileId, customerFeedbackId;
    // The server spells this key with three m's; the two-m spelling is not read.
    tk::json::Text parentCommmentId;
    tk::json::Text createdByUser, createdByAvatar, userType, totalReplies, commentLikers, totalLikes;

    static const tk::json::Schema<ProjectDetailsComment> &schema();
};

struct ProjectDetails : Project {
    std::optional<QList<ProjectDetailsComment>> comments;

    static const tk::json::Schema<ProjectDetails> &schema();
};

using ProjectDetailsModel = tk::json::RecordEnvelope<ProjectDetails, tk::json::Discipline::Strict>;
