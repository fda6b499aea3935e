// Every record of the server interface on arbitrary JSON: a read fails only with a read error;
// what was read is written, the writing reads again, and the fields the writer writes read back
// equal (writing the second reading gives the same JSON).
//
// The records that hold a long list also read the same while their text is parsed as from the
// parsed value (text that does not parse included).
//
// An input is the record's name on the first line and the JSON after it; an input whose first
// line names no record goes through all of them.

#include "fuzz_support.h"
#include "tk/json.h"
#include "tk/record.h"

#include "data/model/authorization/authorization_response_model.h"
#include "data/model/contract/contracts_model.h"
#include "data/model/dashboard/dashboard_model.h"
#include "data/model/estimate/estimates_model.h"
#include "data/model/invoice/invoice_details_model.h"
#include "data/model/invoice/invoices_model.h"
#include "data/model/login/login_model.h"
#include "data/model/payment/payments_model.h"
#include "data/model/profile/profile_model.h"
#include "data/model/project/project_details_model.h"
#include "data/model/project/projects_model.h"
#include "data/model/proposal/proposals_model.h"
#include "data/model/registration/registration_response_model.h"
#include "data/model/splash/overview_model.h"
#include "data/model/task/tasks_model.h"
#include "data/model/ticket/ticket_details_model.h"
#include "data/model/ticket/ticket_types_model.h"
#include "data/model/ticket/tickets_model.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <functional>
#include <string_view>
#include <utility>

namespace {

namespace bj = boost::json;

template <class R>
void roundTrip(const bj::value &v)
{
    R first;
    try {
        first = tk::json::read<R>(v);
    } catch (const tk::json::ReadError &) {
        return;
    }
    const bj::value written(tk::json::write(first));
    const std::string text = tk::json::serialize(written);
    R second;
    try {
        second = tk::json::read<R>(written);
    } catch (const tk::json::ReadError &e) {
        fuzz::fail(std::string("what the writer wrote does not read again: ") + e.what(), text);
    }
    const std::string again = tk::json::serialize(bj::value(tk::json::write(second)));
    fuzz::check(again == text, "a field read back different from what was written", text + "\n" + again);
}

// A record that holds a long list reads the same whether from the parsed value or while its
// text is parsed: both fail, or both read what writes out the same.
template <class R>
void streamsAlike(std::string_view json)
{
    auto written = [](const std::function<R()> &read) -> std::string {
        try {
            return tk::json::serialize(bj::value(tk::json::write(read())));
        } catch (const tk::json::ReadError &) {
            return "fails";
        }
    };
    const std::string whole = written([json] { return tk::json::read<R>(tk::json::parse(json)); });
    bj::value outline;
    const std::string streamed = written([json, &outline] { return tk::json::readStreaming<R>(json, outline); });
    fuzz::check(whole == streamed, "the list read while parsing differs from the list read from the value",
                whole + "\n" + streamed);
}

using Streams = void (*)(std::string_view);
const std::pair<std::string_view, Streams> kLists[] = {
    {"ContractsModel", &streamsAlike<ContractsModel>}, {"DashboardModel", &streamsAlike<DashboardModel>},
    {"EstimatesModel", &streamsAlike<EstimatesModel>}, {"InvoicesModel", &streamsAlike<InvoicesModel>},
    {"PaymentsModel", &streamsAlike<PaymentsModel>},   {"ProjectsModel", &streamsAlike<ProjectsModel>},
    {"ProposalsModel", &streamsAlike<ProposalsModel>},
    {"TicketsModel", &streamsAlike<TicketsModel>},
};

using Check = void (*)(const bj::value &);
const std::pair<std::string_view, Check> kRecords[] = {
    {"AuthorizationResponseModel", &roundTrip<AuthorizationResponseModel>},
    {"ContractsModel", &roundTrip<ContractsModel>},
    {"ContractDetailsModel", &roundTrip<ContractDetailsModel>},
    {"DashboardModel", &roundTrip<DashboardModel>},
    {"WidgetsData", &roundTrip<WidgetsData>},
    {"EstimatesModel", &roundTrip<EstimatesModel>},
    {"EstimateDetailsModel", &roundTrip<EstimateDetailsModel>},
    {"InvoicesModel", &roundTrip<InvoicesModel>},
    {"InvoiceDetailsModel", &roundTrip<InvoiceDetailsModel>},
    {"LoginModel", &roundTrip<LoginModel>},
    {"PaymentsModel", &roundTrip<PaymentsModel>},
    {"PaymentDetailsModel", &roundTrip<PaymentDetailsModel>},
    {"ProfileModel", &roundTrip<ProfileModel>},
    {"ProjectsModel", &roundTrip<ProjectsModel>},
    {"ProjectDetailsModel", &roundTrip<ProjectDetailsModel>},
    {"ProposalsModel", &roundTrip<ProposalsModel>},
    {"ProposalDetailsModel", &roundTrip<ProposalDetailsModel>},
    {"RegistrationResponseModel", &roundTrip<RegistrationResponseModel>},
    {"OverviewModel", &roundTrip<OverviewModel>},
    {"TasksModel", &roundTrip<TasksModel>},
    {"TicketsModel", &roundTrip<TicketsModel>},
    {"TicketDetailsModel", &roundTrip<TicketDetailsModel>},
    {"TicketTypesModel", &roundTrip<TicketTypesModel>},
};

// The checks of `table` for the record `name`; all of them when `name` names no record.
template <class Check, std::size_t N, class Input>
void run(const std::pair<std::string_view, Check> (&table)[N], std::string_view name, const Input &input)
{
    const bool named =
        std::any_of(std::begin(kRecords), std::end(kRecords), [name](const auto &r) { return r.first == name; });
    for (const auto &[record, check] : table)
        if (!named || record == name)
            check(input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const size_t newline = input.find('\n');
    const std::string_view name = newline == std::string_view::npos ? std::string_view() : input.substr(0, newline);
    const std::string_view json = newline == std::string_view::npos ? input : input.substr(newline + 1);
    run(kLists, name, json);
    bj::value v;
    try {
        v = tk::json::parse(json);
    } catch (const tk::json::ReadError &) {
        return 0;
    }
    run(kRecords, name, v);
    return 0;
}
