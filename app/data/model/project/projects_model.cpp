/*
 * Holds the project record's key list and the lenient schemas of a project and of the project-list
 * envelope. keys() is kept apart from schema() so the details record can reuse the same 27 keys
 * under its strict discipline.
 */
#include "data/model/project/projects_model.h"

using namespace tk::json;

std::vector<Field<Project>> Project::keys()
{
    // Every key here is a text. This list's order is the reading order shared with ProjectDetails,
    // so a key added here is read by both records.
    return texts<Project>({
        {"id", &Project::id},
        {"title", &Project::title},
        {"description", &Project::description},
        {"project_type", &Project::projectType},
        {"start_date", &Project::startDate},
        {"deadline", &Project::deadline},
        {"client_id", &Project::clientId},
        {"created_date", &Project::createdDate},
        {"created_by", &Project::createdBy},
        {"status", &Project::status},
        {"status_id", &Project::statusId},
        {"labels", &Project::labels},
        {"price", &Project::price},
        {"starred_by", &Project::starredBy},
        {"estimate_id", &Project::estimateId},
        {"order_id", &Project::orderId},
        {"proposal_id", &Project::proposalId},
        {"deleted", &Project::deleted},
        {"company_name", &Project::companyName},
        {"currency_symbol", &Project::currencySymbol},
        {"total_points", &Project::totalPoints},
        {"completed_points", &Project::completedPoints},
        {"status_key_name", &Project::statusKeyName},
        {"title_language_key", &Project::titleLanguageKey},
        {"status_title", &Project::statusTitle},
        {"status_icon", &Project::statusIcon},
        {"labels_list", &Project::labelsList},
    });
}

const Schema<Project> &Project::schema()
{
    static const Schema<Project> s{Discipline::Lenient, keys()};
    return s;
}

const Schema<ProjectsModel> &ProjectsModel::schema()
{
    // success is read with flag into an optional bool and data holds the projects as a RecordList;
    // both stay empty until a reply fills them.
    static const Schema<ProjectsModel> s{Discipline::Lenient,
                                         {flag("success", &ProjectsModel::success),
                                          text("message", &ProjectsModel::message),
                                          list("data", &ProjectsModel::data)}};
    return s;
}
