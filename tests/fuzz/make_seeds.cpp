// Writes the seed corpora of the fuzz targets from the local workspace server's replies:
//
//     cmake --build build --target norvex-fuzz-seeds && build/bin/norvex-fuzz-seeds tests/fuzz/corpus
//
// Every list in a reply is cut to its first two items, so the committed seeds stay small.
// The amounts the replies carry become the decimal seeds.

#include "server.h"

#include <boost/json.hpp>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace bj = boost::json;
namespace fs = std::filesystem;

// Cuts every array at any depth to its first two items, then recurses into the kept items and into
// each object member's value, so nested lists are cut as well; strings, numbers and other scalars
// pass unchanged. For example, [[1,2,3],4,5] becomes [[1,2],4].
void trim(bj::value &v)
{
    if (v.is_array()) {
        auto &a = v.get_array();
        if (a.size() > 2)
            a.resize(2);
        for (auto &item : a)
            trim(item);
    } else if (v.is_object()) {
        for (auto &kv : v.get_object())
            trim(kv.value());
    }
}

// Texts and numbers that look like amounts: digits with a point.
void amounts(const bj::value &v, std::set<std::string> &out)
{
    // Only string values are tested. One counts as an amount when it is non-empty, shorter than 24
    // characters, holds a point and has only minus signs, digits and points, so "12.50" and "-3.0"
    // are collected but "12" and "1e3" are not. Arrays and objects are walked so amounts at any
    // depth are found, and the set drops repeats and keeps them sorted.
    if (v.is_string()) {
        const std::string s(v.get_string());
        if (!s.empty() && s.size() < 24 && s.find('.') != std::string::npos &&
            s.find_first_not_of("-0123456789.") == std::string::npos)
            out.insert(s);
    } else if (v.is_array()) {
        for (const auto &item : v.get_array())
            amounts(item, out);
    } else if (v.is_object()) {
        for (const auto &kv : v.get_object())
            amounts(kv.value(), out);
    }
}

// Missing parent folders are created first, so a corpus subfolder such as records/ exists on first
// use. The temporary stream truncates and writes the whole text in binary, so a second run
// overwrites the same file.
void put(const fs::path &path, const std::string &bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Turns a request path into one file-name component by replacing each slash with an underscore;
// "tickets/ticket_types" becomes "tickets_ticket_types".
std::string fileName(std::string path)
{
    for (char &c : path)
        if (c == '/')
            c = '_';
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    // Exactly one argument, the corpus folder, is required; any other count prints the usage line
    // and returns 2 before the server starts.
    if (argc != 2) {
        std::cerr << "usage: norvex-fuzz-seeds <corpus folder>\n";
        return 2;
    }
    const fs::path out(argv[1]);
    devserver::DevServer server;
    // A negative result from start() ends the run with 1 before any request is sent.
    if (server.start() < 0)
        return 1;
    httplib::Client client("127.0.0.1", server.port());
    const std::string prefix = "/customersapi/";

    // record is the first line of the records seed and the file-name prefix, method picks POST
    // with form or GET, and path is appended to the prefix.
    struct Seed {
        std::string record, method, path;
        httplib::Params form;
    };
    // The successful login comes first so that fetch can capture its token for every later
    // request.
    std::vector<Seed> seeds = {
        {"LoginModel", "POST", "login", {{"email", "staff@norvex.example"}, {"password", "Staff@2026"}}},
        {"LoginModel", "POST", "login", {{"email", "staff@norvex.example"}, {"password", "wrong"}}},
        {"OverviewModel", "GET", "overview", {}},
        {"DashboardModel", "GET", "dashboard", {}},
        {"ProfileModel", "GET", "profile", {}},
        {"TicketsModel", "GET", "tickets", {}},
        {"TicketTypesModel", "GET", "tickets/ticket_types", {}},
        {"ProjectsModel", "GET", "projects", {}},
        {"ContractsModel", "GET", "contracts", {}},
        {"PaymentsModel", "GET", "payments", {}},
        {"InvoicesModel", "GET", "invoices", {}},
        {"EstimatesModel", "GET", "estimates", {}},
        {"ProposalsModel", "GET", "proposals", {}},
        {"RegistrationResponseModel", "POST", "register", {{"email", "staff@norvex.example"}}},
        {"AuthorizationResponseModel", "POST", "forget-password", {{"email", "staff@norvex.example"}}},
    };
    // The details of the first item of each list.
    const std::vector<std::pair<std::string, std::string>> details = {
        {"tickets", "TicketDetailsModel"},   {"projects", "ProjectDetailsModel"},
        {"contracts", "ContractDetailsModel"}, {"payments", "PaymentDetailsModel"},
        {"invoices", "InvoiceDetailsModel"}, {"estimates", "EstimateDetailsModel"},
        {"proposals", "ProposalDetailsModel"},
    };

    // Empty until a login reply carries a string at data.token; from then on each request sends it
    // as a bearer Authorization header.
    std::string token;
    std::set<std::string> money;
    // Counts replies already turned into reply-body seeds; only the first three non-login replies
    // become such seeds.
    int bodies = 0;
    // Sends one request with the tenant header and writes the reply's seeds. It returns the
    // trimmed JSON, or nullopt with nothing written when there is no reply or the body does not
    // parse.
    auto fetch = [&](const Seed &seed) -> std::optional<bj::value> {
        httplib::Headers headers{{"X-Tenant-Slug", server.data().tenantSlug}};
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        auto res = seed.method == "POST" ? client.Post(prefix + seed.path, headers, seed.form)
                                         : client.Get(prefix + seed.path, headers);
        if (!res) {
            std::cerr << "no reply for " << seed.path << "\n";
            return std::nullopt;
        }
        boost::system::error_code ec;
        bj::value v = bj::parse(res->body, ec);
        if (ec)
            return std::nullopt;
        if (seed.path == "login" && v.is_object())
            if (const auto *data = v.get_object().if_contains("data"); data && data->is_object())
                if (const auto *t = data->get_object().if_contains("token"); t && t->is_string())
                    token = std::string(t->get_string());
        // Amounts are gathered before trimming, so items past the second in each list still
        // contribute.
        amounts(v, money);
        trim(v);
        const std::string json = bj::serialize(v);
        const std::string name = fileName(seed.path) + (seed.method == "POST" ? "-post" : "");
        std::string file = seed.record + "-" + name;
        // A repeated record and path, such as the two logins, gets a numbered suffix instead of
        // overwriting: LoginModel-login-post, then LoginModel-login-post-2.
        for (int n = 2; fs::exists(out / "records" / file); ++n)
            file = seed.record + "-" + name + "-" + std::to_string(n);
        // The records seed puts the record name on its own line before the JSON, which is how
        // fuzz_records.cpp splits an input; the json seed holds the JSON alone.
        put(out / "records" / file, seed.record + "\n" + json);
        put(out / "json" / file, json);
        // The body seeds: the first byte picks the coding and how many bytes arrive at a time
        // (fuzz_reply_body.cpp); a few replies in each coding, arriving a byte, 16 bytes and all
        // at once.
        if (bodies < 3 && seed.path != "login") {
            ++bodies;
            const std::pair<int, std::string> codings[] = {{0, ""}, {1, "gzip"}, {2, "deflate"}, {2, "raw deflate"}};
            for (const auto &[selector, coding] : codings)
                for (const int shift : {0, 4, 8}) {
                    const std::string sent = coding.empty() ? json : devserver::compressed(json, coding);
                    const std::string label = coding.empty() ? "identity" : coding == "raw deflate" ? "raw-deflate" : coding;
                    // The first byte is selector + 3 × shift, which the target reads as data[0] %
                    // 3 for the coding and (data[0] / 3) % 9 for the shift. For example, gzip at
                    // shift 4 gives 13: 13 % 3 = 1 picks gzip and 13 / 3 = 4 gives 16 bytes at a
                    // time. Shift 8 delivers all of it at once.
                    put(out / "reply_body" / (label + "-" + std::to_string(shift) + "-" + name),
                        std::string(1, char(selector + 3 * shift)) + sent);
                }
        }
        return v;
    };

    for (const Seed &seed : seeds) {
        const auto v = fetch(seed);
        for (const auto &[list, record] : details) {
            if (seed.path != list || !v || !v->is_object())
                continue;
            const auto *data = v->get_object().if_contains("data");
            // The detail request needs a non-empty data array whose first item is an object;
            // trimming kept that item.
            if (!data || !data->is_array() || data->get_array().empty() || !data->get_array()[0].is_object())
                continue;
            const auto *id = data->get_array()[0].get_object().if_contains("id");
            if (!id)
                continue;
            // A string id is used as it is, and any other id is serialized, so a numeric id 7
            // gives the path "tickets/7".
            const std::string text = id->is_string() ? std::string(id->get_string()) : bj::serialize(*id);
            fetch({record, "GET", list + "/" + text, {}});
            // A project also yields its invoices and tasks, filed under InvoicesModel and
            // TasksModel.
            if (list == "projects") {
                fetch({"InvoicesModel", "GET", "projects/" + text + "/invoices", {}});
                fetch({"TasksModel", "GET", "projects/" + text + "/tasks", {}});
            }
        }
    }

    // Pairs of amounts, each on its own line.
    const std::vector<std::string> list(money.begin(), money.end());
    // Spreads at most twelve pairs over the sorted amounts. With 30 amounts, step is 2 and the
    // pairs start at 0, 2, … 22. With 5, step is 1 and four overlapping pairs are written. With
    // fewer than two amounts, none are written.
    const size_t step = std::max<size_t>(1, list.size() / 12);
    for (size_t i = 0, n = 0; i + 1 < list.size() && n < 12; i += step, ++n)
        put(out / "decimal" / ("amounts-" + std::to_string(n)), list[i] + "\n" + list[i + 1]);
    // The other forms the reader takes: signs, exponents, a bare fraction.
    put(out / "decimal" / "forms", "-1.5e3\n.5");
    std::cout << "seeds written to " << out << "\n";
    return 0;
}
