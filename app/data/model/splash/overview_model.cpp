/*
 * Builds the strict schemas of the server's public settings and of the envelope that carries them.
 * Every setting is read as a text, the disable and client_can switches included. A setting sent as
 * a JSON number or boolean therefore fails the whole read instead of being converted. Both schemas
 * are function-local statics made on the first call.
 */
#include "data/model/splash/overview_model.h"

using namespace tk::json;

const Schema<OverviewData> &OverviewData::schema()
{
    // The thirteen keys map one to one onto OverviewData's fields in declaration order. A key the
    // server sends that is not listed here has no field to land in.
    static const Schema<OverviewData> s{Discipline::Strict,
                                        texts<OverviewData>({
                                            {"app_title", &OverviewData::appTitle},
                                            {"app_logo", &OverviewData::appLogo},
                                            {"language", &OverviewData::language},
                                            {"currency_symbol", &OverviewData::currencySymbol},
                                            {"default_currency", &OverviewData::defaultCurrency},
                                            {"currency_position", &OverviewData::currencyPosition},
                                            {"disable_login", &OverviewData::disableLogin},
                                            {"disable_registration", &OverviewData::disableRegistration},
                                            {"client_can_view_tasks", &OverviewData::clientCanViewTasks},
                                            {"client_can_create_tasks", &OverviewData::clientCanCreateTasks},
                                            {"client_can_edit_tasks", &OverviewData::clientCanEditTasks},
                                            {"client_can_comment_on_tasks", &OverviewData::clientCanCommentOnTasks},
                                            {"client_can_view_overview", &OverviewData::clientCanViewOverview},
                                        })};
    return s;
}

const Schema<OverviewModel> &OverviewModel::schema()
{
    // data is the nested OverviewData record, read into the optional.
    static const Schema<OverviewModel> s{Discipline::Strict,
                                         {flag("success", &OverviewModel::success),
                                          text("message", &OverviewModel::message),
                                          record("data", &OverviewModel::data)}};
    return s;
}
