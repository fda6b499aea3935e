#pragma once
// The local workspace server: the server's JSON interface below "/customersapi/", backed by
// the demo organisation's fixtures. Tests start it in-process on a free port, script replies
// for a path and read the log of what the client sent; `norvex-devserver` runs it for the demo.

#include <boost/json/value.hpp>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace devserver {

namespace bj = boost::json;

using Fields = std::vector<std::pair<std::string, std::string>>;

// One request as the client sent it.
struct LoggedRequest {
    std::string method;
    std::string path;  // the full path, "/customersapi/login"
    std::string query; // the raw query, without "?"
    std::multimap<std::string, std::string> headers; // names in lower case
    Fields form;       // URL-encoded form fields of the body, in order
    std::string body{};

    std::string header(const std::string &lowerName) const;
    bool hasHeader(const std::string &lowerName) const { return headers.count(lowerName) != 0; }
    std::string field(const std::string &name) const;
};

// Holds a scripted reply back until the test opens it: the client waits as on a slow service,
// for exactly as long as the test needs to do something meanwhile (close the screen that asked).
class ReplyGate {
public:
    void open() { m_open = true; }
    bool isOpen() const { return m_open; }

private:
    std::atomic<bool> m_open{false};
};

// A reply given instead of the route's own, for tests.
struct ScriptedReply {
    int status = 200;
    std::string body;
    // Empty: no Content-Type header at all.
    std::string contentType = "application/json; charset=utf-8";
    Fields headers{};
    int delayMs = 0;
    // Sends the status line and headers, then closes the connection in the middle of the body
    // (with `chunked`, after the chunks of its first half, the last chunk never sent).
    bool drop = false;
    // How many requests it answers; -1: until cleared.
    int times = -1;
    // Only requests of this method ("GET", "POST" ...); "" answers every method.
    std::string method{};
    // Sends the body in chunks, with no Content-Length of its own (one given in `headers` goes
    // along, as some proxies send both): its size is known only at its end.
    bool chunked = false;
    // Sent only once the gate is open (or the server stops); shared by every request it answers.
    std::shared_ptr<ReplyGate> gate{};
    // With `drop` and without `chunked`: the length the headers announce; 0: 1 KiB more than
    // the body.
    std::size_t announcedLength = 0;
    // A coding of compressed() ("gzip", "deflate", "raw deflate"): the body goes compressed in
    // it, with its Content-Encoding header, as from a compressing server or proxy; `drop` then
    // cuts the compressed bytes. "": as it is.
    std::string contentEncoding{};
};

// `body` compressed in `coding`: "gzip", "deflate" (the zlib format) or "raw deflate" (the
// bare stream some servers send as deflate).
std::string compressed(const std::string &body, const std::string &coding);

struct User {
    std::string id;
    std::string email;
    std::string password;
    bj::object record; // the user's fixture record
};

// What a route handler sees.
struct Request {
    std::string method;
    std::string path; // below "/customersapi/", e.g. "tickets/5"
    std::smatch match; // the groups of the route's pattern
    std::map<std::string, std::string> query;
    Fields form;
    const User *user = nullptr; // the signed-in user, for routes that need one
    std::string tenant;         // the X-Tenant-Slug header, trimmed ("" when none)

    std::string field(const std::string &name) const;
    bool hasField(const std::string &name) const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    // Sent this much later, as a slow service would answer; the data lock is not held meanwhile.
    int delayMs = 0;

    static Reply json(const bj::value &value, int status = 200);
    // {"success": false, "message": message}
    static Reply failure(const std::string &message, int status = 200);
};

class DevServer;

// The demo organisation's data. Route handlers run on the server's worker threads and hold
// `mutex` while they touch it.
struct Data {
    std::recursive_mutex mutex;
    std::vector<User> users;
    std::map<std::string, std::string> tokens; // token -> user id
    // Module data, by name ("tickets", "invoices" ...), free for each module's routes.
    std::map<std::string, bj::value> collections;
    std::string tenantSlug = "demo";
    // The large organisation: the record lists hold `largeInvoices` invoices (10,000 unless a
    // benchmark asks for another size) and 2,000 of each other record, repeated from the demo's
    // own with ids of their own (the demo server's --large-organisation, the benchmarks).
    bool largeOrganisation = false;
    std::size_t largeInvoices = 10000;

    const User *userByToken(const std::string &token) const;
    const User *userById(const std::string &id) const;
    std::string issueToken(const User &user);
};

using Handler = std::function<Reply(const Request &, Data &)>;

enum class Access { Public, SignedIn };

struct Route {
    std::string method; // "GET", "POST" ...
    // Matched against the whole path below "/customersapi/"; the files the server keeps
    // (attachments, profile images) lie outside the API and are matched by their whole path,
    // "/files/timeline_files/a.png".
    std::regex pattern;
    Access access;
    Handler handler;
};

class Routes {
public:
    void add(const std::string &method, const std::string &pattern, Access access, Handler handler);
    void get(const std::string &pattern, Handler handler, Access access = Access::SignedIn)
    {
        add("GET", pattern, access, std::move(handler));
    }
    void post(const std::string &pattern, Handler handler, Access access = Access::SignedIn)
    {
        add("POST", pattern, access, std::move(handler));
    }
    const std::vector<Route> &all() const { return m_routes; }

private:
    std::vector<Route> m_routes;
};

// The embedded fixture file devserver/fixtures/<name>, parsed.
bj::value fixture(const std::string &name);

// Each module adds its routes and seeds its data.
void registerSessionRoutes(Routes &routes, Data &data);

class DevServer {
public:
    DevServer();
    ~DevServer();
    DevServer(const DevServer &) = delete;
    DevServer &operator=(const DevServer &) = delete;

    // Starts serving on 127.0.0.1 in the background; port 0 takes a free one. Returns the
    // port, or -1 when it cannot listen.
    int start(int port = 0, const std::string &host = "127.0.0.1");
    void stop();
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string url() const;

    // Replies to requests for `path` (below "/customersapi/", e.g. "overview", or a regular
    // expression when `pattern` is true) with `reply` instead of the route's own.
    void script(const std::string &path, ScriptedReply reply, bool pattern = false);
    void clearScripts();

    std::vector<LoggedRequest> requests() const;
    // Requests whose path below "/customersapi/" equals `path`.
    std::vector<LoggedRequest> requestsTo(const std::string &path) const;
    void clearRequests();

    // Appends every request, as one JSON line, to `path` (the demo server's --log).
    void logTo(const std::string &path);

    Data &data() { return m_data; }
    Routes &routes() { return m_routes; }

private:
    struct Script {
        std::regex pattern;
        ScriptedReply reply;
    };

    void handle(const void *request, void *response);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    int m_port = -1;
    std::string m_host;
    Routes m_routes;
    Data m_data;
    mutable std::mutex m_logMutex;
    std::vector<LoggedRequest> m_log;
    std::string m_logFile;
    std::mutex m_scriptMutex;
    std::vector<Script> m_scripts;
};

// URL decoding of form and query text ("+" is a blank).
std::string urlDecode(const std::string &text);
Fields parseForm(const std::string &text);

} // namespace devserver
