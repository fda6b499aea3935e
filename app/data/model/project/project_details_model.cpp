/*
 * Defines the strict schemas of an open project: the files attached to a comment, each comment,
 * and the project record itself. The project record reuses the 27 keys of the list record and
 * appends its comments list. Strict means a value that is not a JSON string fails the read, while
 * the list's Project schema reads the same keys leniently. Every schema is a function-local static
 * built on first use.
 */
#include "data/model/project/project_details_model.h"

using namespace tk::json;

const Schema<CommentFile> &CommentFile::schema()
{
    static const Schema<CommentFile> s{Discipline::Strict,
                                       texts<CommentFile>({{"file_name", &CommentFile::fileName},
                                                           {"file_size", &CommentFile::fileSize},
                                                           {"file_id", &CommentFile::fileId},
                                                           {"service_type", &CommentFile::serviceType}})};
    return s;
}

const Schema<ProjectDetailsComment> &ProjectDetailsComment::schema()
{
    using C = ProjectDetailsComment;
    // files sits between description and project_id in reading order. WhenNull::WriteNull makes a
    // comment with no list be written as null; the comments list of ProjectDetails passes no
    // WhenNull.
    static const Schema<C> s{Discipline::Strict,
                             texts<C>({{"id", &C::id},
                                       {"created_by", &C::createdBy},
                                       {"created_at", &C::createdAt},
                                       {"description", &C::description}}) +
                                 std::vector<Field<C>>{list("files", &C::files, WhenNull::WriteNull)} +
                                 texts<C>({{"project_id", &C::projectId},
                                           {"comment_id", &C::commentId},
                                           {"task_id", &C::taskId},
                                           {"file_id", &C::fileId},
                                           {"customer_feedback_id", &C::customerFeedbackId},
                                           {"parent_commment_id", &C::parentCommmentId},
                                           {"created_by_user", &C::createdByUser},
                                           {"created_by_avatar", &C::createdByAvatar},
                                           {"user_type", &C::userType},
                                           {"total_replies", &C::totalReplies},
                                           {"comment_likers", &C::commentLikers},
                                           {"total_likes", &C::totalLikes}})};
    return s;
}

const Schema<ProjectDetails> &ProjectDetails::schema()
{
    // inherit takes Project::keys() for the derived record, so the 27 base keys come first and
    // comments comes last.
    static const Schema<ProjectDetails> s{
        Discipline::Strict, inherit<ProjectDetails>(Project::keys()) +
                                std::vector<Field<ProjectDetails>>{list("comments", &ProjectDetails::comments)}};
    return s;
}
