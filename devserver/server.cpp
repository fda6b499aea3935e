/*
 * Runs the development HTTP server on its own thread and answers each request with either a
 * scripted reply or a registered route. Every request is first logged in memory, and also written
 * as a JSON line to a file when one is set. Scripts are then tried, newest first, against the
 * method and path. Only if none matches is the path below the API base matched against the routes,
 * with the tenant and bearer-token checks made under the data mutex. Separate mutexes guard the
 * log, the scripts and the data, so tests can read the log or add scripts while requests are being
 * served.
 */
#include "server.h"

#include "modules.h"

#include <boost/json/parse.hpp>
#include <boost/json.hpp>
#include <cstdio>
#include <algorithm>
#include <chrono>
#include <httplib.h>
#include <random>
#include <sstream>
#include <stdexcept>
#include <zlib.h>

namespace devserver {

namespace {
// Routes see only the part of the path below this prefix. Paths under kFiles are given to the
// scripts whole.
const std::string kBase = "/customersapi/";
const std::string kFiles = "/files/";

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Strips spaces, tabs and line breaks from both ends. Input that is all whitespace gives an empty
// string.
std::string trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
} // namespace

// Expects a lower-case name, because handle stores header names lower-cased. A missing header
// gives an empty string.
std::string LoggedRequest::header(const std::string &lowerName) const
{
    const auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
}

// Returns the value of the first field with this name, or an empty string when there is none.
std::string LoggedRequest::field(const std::string &name) const
{
    for (const auto &[k, v] : form)
        if (k == name)
            return v;
    return {};
}

std::string Request::field(const std::string &name) const
{
    for (const auto &[k, v] : form)
        if (k == name)
            return v;
    return {};
}

// Tells a missing field apart from an empty one, which field() cannot do.
bool Request::hasField(const std::string &name) const
{
    return std::any_of(form.begin(), form.end(), [&name](const auto &kv) { return kv.first == name; });
}

// Compresses body in one call. windowBits 31 adds a gzip wrapper, 15 a zlib wrapper, and -15 gives
// raw deflate; any other coding throws. The buffer is sized by deflateBound, so a single deflate
// with Z_FINISH can complete the stream. deflateEnd runs before the result is checked, so zlib's
// state is freed even when this throws.
std::string compressed(const std::string &body, const std::string &coding)
{
    const int windowBits = coding == "gzip" ? 15 + 16 : coding == "deflate" ? 15 : coding == "raw deflate" ? -15 : 0;
    if (!windowBits)
        throw std::invalid_argument("no such coding: " + coding);
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    std::string out(deflateBound(&z, uLong(body.size())), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.data()));
    z.avail_in = uInt(body.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return out;
}

Reply Reply::json(const bj::value &value, int status)
{
    return {status, bj::serialize(value), "application/json; charset=utf-8"};
}

// Every failure has the shape {"success": false, "message": ...}.
Reply Reply::failure(const std::string &message, int status)
{
    return json(bj::object{{"success", false}, {"message", message}}, status);
}

// Maps the token to a user id, then looks that id up among the users. An unknown token, or one
// whose user is gone, gives nullptr.
const User *Data::userByToken(const std::string &token) const
{
    const auto it = tokens.find(token);
    return it == tokens.end() ? nullptr : userById(it->second);
}

const User *Data::userById(const std::string &id) const
{
    for (const User &u : users)
        if (u.id == id)
            return &u;
    return nullptr;
}

// The token is three 64-bit random numbers written in hex without padding, so its length varies.
// It is stored mapped to the user's id.
std::string Data::issueToken(const User &user)
{
    static std::mt19937_64 random{std::random_device{}()};
    std::ostringstream token;
    token << std::hex << random() << random() << random();
    tokens[token.str()] = user.id;
    return token.str();
}

void Routes::add(const std::string &method, const std::string &pattern, Access access, Handler handler)
{
    // The pattern is compiled once here. handle matches it against the whole path below the base.
    m_routes.push_back({method, std::regex(pattern), access, std::move(handler)});
}

// Turns '+' into a space and %XX into the byte with that hex value, so "%20" becomes a space. A
// '%' not followed by two hex digits is kept as it is, so "100%" stays "100%".
std::string urlDecode(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits on '&', then splits each pair at its first '='. Empty pairs are skipped, a pair without
// '=' gets an empty value, and repeated names are all kept in order. "a=1&&b" gives (a, 1) then
// (b, ""). Empty text gives no fields.
Fields parseForm(const std::string &text)
{
    Fields fields;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(start, end - start);
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            if (eq == std::string::npos)
                fields.emplace_back(urlDecode(pair), std::string());
            else
                fields.emplace_back(urlDecode(pair.substr(0, eq)), urlDecode(pair.substr(eq + 1)));
        }
        start = end + 1;
        // The last pair is the one after which no '&' remains, and the loop ends there.
        if (end == text.size())
            break;
    }
    return fields;
}

DevServer::DevServer()
{
    // Routes are registered, and their modules seed the data, when the server is constructed,
    // before start.
    registerAllRoutes(m_routes, m_data);
}

DevServer::~DevServer()
{
    stop();
}

std::string DevServer::url() const
{
    return "http://" + m_host + ":" + std::to_string(m_port);
}

int DevServer::start(int port, const std::string &host)
{
    // Any running server is stopped first, so calling start again restarts it.
    stop();
    m_stopping = false;
    m_host = host;
    m_server = std::make_unique<httplib::Server>();
    m_server->set_keep_alive_max_count(100);
    m_server->set_keep_alive_timeout(2);
    // Small replies go out at once instead of waiting for the next packet to fill.
    m_server->set_tcp_nodelay(true);
    // One handler takes every path for all five methods, and handle does the routing itself.
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { handle(&req, &res); };
    m_server->Get(R"(/.*)", handler);
    m_server->Post(R"(/.*)", handler);
    m_server->Put(R"(/.*)", handler);
    m_server->Patch(R"(/.*)", handler);
    m_server->Delete(R"(/.*)", handler);
    // Port 0 lets httplib bind any free port. A failed bind drops the server and returns -1.
    m_port = port == 0 ? m_server->bind_to_any_port(host) : (m_server->bind_to_port(host, port) ? port : -1);
    if (m_port < 0) {
        m_server.reset();
        return -1;
    }
    // Listening runs on its own thread. start waits until the server reports running, so a caller
    // can connect as soon as start returns.
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_port;
}

void DevServer::stop()
{
    if (!m_server)
        return;
    // m_stopping is set before the server stops, so handlers still sleeping through a delay or
    // waiting on a gate end early. The thread is joined before the server object is destroyed.
    m_stopping = true;
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
    m_server.reset();
}

void DevServer::script(const std::string &path, ScriptedReply reply, bool pattern)
{
    std::lock_guard lock(m_scriptMutex);
    std::string expr = path;
    // Unless pattern is true, regex special characters in path are escaped so it matches
    // literally. Either way, the whole path below the base must match.
    if (!pattern) {
        static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
        expr = std::regex_replace(path, special, R"(\$&)");
    }
    // New scripts go to the front, so the newest matching script wins.
    m_scripts.insert(m_scripts.begin(), {std::regex(expr), std::move(reply)});
}

void DevServer::clearScripts()
{
    std::lock_guard lock(m_scriptMutex);
    m_scripts.clear();
}

std::vector<LoggedRequest> DevServer::requests() const
{
    std::lock_guard lock(m_logMutex);
    return m_log;
}

std::vector<LoggedRequest> DevServer::requestsTo(const std::string &path) const
{
    // path is relative to the API base. The log is copied under its lock first, then filtered.
    std::vector<LoggedRequest> out;
    for (const auto &r : requests())
        if (r.path == kBase + path)
            out.push_back(r);
    return out;
}

void DevServer::logTo(const std::string &path)
{
    std::lock_guard lock(m_logMutex);
    m_logFile = path;
}

void DevServer::clearRequests()
{
    std::lock_guard lock(m_logMutex);
    m_log.clear();
}

void DevServer::handle(const void *rawRequest, void *rawResponse)
{
    const auto &req = *static_cast<const httplib::Request *>(rawRequest);
    auto &res = *static_cast<httplib::Response *>(rawResponse);

    LoggedRequest logged;
    logged.method = req.method;
    logged.path = req.path;
    const auto q = req.target.find('?');
    logged.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
    for (const auto &[name, value] : req.headers)
        logged.headers.emplace(lower(name), value);
    logged.body = req.body;
    // Only form-urlencoded bodies are parsed into fields. The content type is compared in lower
    // case and as a prefix, so a charset parameter is allowed.
    if (lower(req.get_header_value("Content-Type")).rfind("application/x-www-form-urlencoded", 0) == 0)
        logged.form = parseForm(req.body);
    {
        std::lock_guard lock(m_logMutex);
        m_log.push_back(logged);
        if (!m_logFile.empty()) {
            bj::object line{{"method", logged.method}, {"path", logged.path}, {"query", logged.query}};
            bj::object headers;
            for (const auto &[name, value] : logged.headers)
                headers[name] = value;
            line["headers"] = std::move(headers);
            bj::array form;
            for (const auto &[k, v] : logged.form)
                form.push_back(bj::array{bj::value(k), bj::value(v)});
            line["form"] = std::move(form);
            // The file is opened and closed for each request and gets one JSON object per line. If
            // it cannot be opened, only the file entry is skipped; the in-memory log keeps the
            // request.
            if (std::FILE *f = std::fopen(m_logFile.c_str(), "a")) {
                const std::string text = bj::serialize(line) + "\n";
                std::fwrite(text.data(), 1, text.size(), f);
                std::fclose(f);
            }
        }
    }

    // Under the API base, below is the rest of the path. Under /files/ it is the full path, so
    // file scripts match it whole. Any other path gives an empty string.
    const std::string below = req.path.rfind(kBase, 0) == 0     ? req.path.substr(kBase.size())
                              : req.path.rfind(kFiles, 0) == 0 ? req.path
                                                               : std::string();

    // A scripted reply wins over the route.
    std::optional<ScriptedReply> scripted;
    {
        std::lock_guard lock(m_scriptMutex);
        for (auto it = m_scripts.begin(); it != m_scripts.end(); ++it) {
            // A script with an empty method matches any method.
            if ((it->reply.method.empty() || it->reply.method == req.method) && std::regex_match(below, it->pattern)) {
                scripted = it->reply;
                // A script with times above 0 is used that many times and then removed. With times
                // of 0 or less it stays until cleared.
                if (it->reply.times > 0 && --it->reply.times == 0)
                    m_scripts.erase(it);
                break;
            }
        }
    }
    if (scripted) {
        // Delays sleep in 20 ms steps and end early once stop has begun.
        for (int waited = 0; waited < scripted->delayMs && !m_stopping; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        while (scripted->gate && !scripted->gate->isOpen() && !m_stopping)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.status = scripted->status;
        for (const auto &[name, value] : scripted->headers)
            res.set_header(name, value);
        // The body is compressed before sending. Content-Encoding labels raw deflate as "deflate".
        if (!scripted->contentEncoding.empty()) {
            scripted->body = compressed(scripted->body, scripted->contentEncoding);
            res.set_header("Content-Encoding", scripted->contentEncoding == "raw deflate" ? "deflate"
                                                                                        : scripted->contentEncoding);
        }
        // A dropped chunked reply writes the first half of the body, then returns false on the
        // next call, so the transfer stops short. An empty body is replaced by 64 spaces so there
        // is a half to send.
        if (scripted->drop && scripted->chunked) {
            const auto body = std::make_shared<const std::string>(scripted->body.empty() ? std::string(64, ' ')
                                                                                          : scripted->body);
            res.set_chunked_content_provider(scripted->contentType.empty() ? "text/plain" : scripted->contentType,
                                             [body](size_t offset, httplib::DataSink &sink) {
                                                 if (offset >= body->size() / 2)
                                                     return false;
                                                 sink.write(body->data() + offset, body->size() / 2 - offset);
                                                 return true;
                                             });
            return;
        }
        if (scripted->drop) {
            const std::string body = scripted->body.empty() ? std::string(64, ' ') : scripted->body;
            const size_t half = body.size() / 2;
            // A dropped plain reply announces more bytes than it sends: announcedLength, or the
            // body size plus 1024. It writes half the body and then stops.
            const size_t announced = scripted->announcedLength ? scripted->announcedLength : body.size() + 1024;
            res.set_content_provider(announced, scripted->contentType.empty() ? "text/plain" : scripted->contentType,
                                     [body, half](size_t offset, size_t, httplib::DataSink &sink) {
                                         if (offset == 0) {
                                             sink.write(body.data(), half);
                                             return true;
                                         }
                                         return false;
                                     });
            return;
        }
        if (scripted->chunked) {
            const auto body = std::make_shared<const std::string>(scripted->body);
            res.set_chunked_content_provider(scripted->contentType.empty() ? "text/plain" : scripted->contentType,
                                             [body](size_t offset, httplib::DataSink &sink) {
                                                 // Chunked replies go out 64 KiB at a time and call
                                                 // done once the last part is written. For a 150 KiB
                                                 // body the calls at offsets 0, 64 and 128 KiB write
                                                 // 64, 64 and 22 KiB, and the third call finishes. An
                                                 // empty body finishes at once.
                                                 constexpr size_t kChunk = 64 * 1024;
                                                 if (offset < body->size())
                                                     sink.write(body->data() + offset, std::min(kChunk, body->size() - offset));
                                                 if (offset + kChunk >= body->size())
                                                     sink.done();
                                                 return true;
                                             });
            return;
        }
        res.body = scripted->body;
        if (!scripted->contentType.empty())
            res.set_header("Content-Type", scripted->contentType);
        return;
    }

    Request request;
    request.method = req.method;
    request.path = below;
    request.form = logged.form;
    // Query fields are parsed like a form body. For a repeated name, the map keeps the last value.
    for (const auto &[k, v] : parseForm(logged.query))
        request.query[k] = v;
    request.tenant = trim(req.get_header_value("X-Tenant-Slug"));

    auto send = [&res](const Reply &reply) {
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType.c_str());
    };

    // An empty below is not found, except for the base path written without its trailing slash.
    // That path goes on to the routes to match an empty pattern.
    if (below.empty() && req.path != kBase.substr(0, kBase.size() - 1)) {
        send(Reply::failure("Not found", 404));
        return;
    }

    // pathKnown records that some route matched the path, so a wrong method gets 405 instead of
    // 404.
    bool pathKnown = false;
    std::optional<Reply> reply;
    for (const Route &route : m_routes.all()) {
        std::smatch match;
        if (!std::regex_match(below, match, route.pattern))
            continue;
        pathKnown = true;
        if (route.method != req.method)
            continue;
        // The data mutex is held from the checks of the matching route through its handler. It is
        // released at the break, before any reply delay, so a slow reply does not block other
        // requests.
        std::lock_guard lock(m_data.mutex);
        // A tenant header naming another workspace is refused. No header means the workspace of
        // this Data.
        if (!request.tenant.empty() && request.tenant != m_data.tenantSlug) {
            send(Reply::failure("Unknown workspace tenant \"" + request.tenant + "\".", 404));
            return;
        }
        if (route.access == Access::SignedIn) {
            // Signed-in routes need "Bearer " followed by a known token. A missing header and a
            // wrong one get different messages.
            const std::string auth = req.get_header_value("Authorization");
            const std::string prefix = "Bearer ";
            request.user = auth.rfind(prefix, 0) == 0 ? m_data.userByToken(auth.substr(prefix.size())) : nullptr;
            if (!request.user) {
                send(Reply::failure(auth.empty() ? "Token is missing." : "Token is invalid or expired."));
                return;
            }
        }
        request.match = std::move(match);
        // The handler's match refers to `below`, which lives until the reply is sent.
        reply = route.handler(request, m_data);
        break;
    }
    if (reply) {
        // The route's delay is slept outside the data lock, in 20 ms steps, ending early on stop.
        for (int waited = 0; waited < reply->delayMs && !m_stopping; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        send(*reply);
        return;
    }
    // Reached when no route both matched the path and had this method.
    send(Reply::failure(pathKnown ? "Method not allowed" : "Not found", pathKnown ? 405 : 404));
}

} // namespace devserver
