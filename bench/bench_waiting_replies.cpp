// What replies cost while they wait for their bodies: six requests at once (the network
// layer's connections to one server) whose replies announce 260,000,000 bytes and then send
// nothing. Per repetition, the address space and the resident memory the six add once all their
// headers are in, through the API client ("program_*") and through a bare QNetworkAccessManager
// that only waits ("floor_*"); the statistics over the repetitions give the minimum, median and
// maximum. On Linux untouched pages cost address space only; on Windows a reservation of the
// heap is committed memory, so the address space is the figure that counts there. The time
// columns are the rounds' own and mean nothing here.

#include "data/services/api_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRequests = 6;

// The process's address space and resident memory, in KiB.
std::pair<long, long> memoryKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    long vm = 0, rss = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0)
            vm = std::atol(line.c_str() + 7);
        else if (line.rfind("VmRSS:", 0) == 0)
            rss = std::atol(line.c_str() + 6);
    }
    return {vm, rss};
}

// A server that answers every request with headers announcing 260,000,000 bytes, and then
// nothing until it is told to hang up.
class SilentServer {
public:
    SilentServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                m_sockets.push_back(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                  "Content-Length: 260000000\r\n\r\n");
                    socket->flush();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/customersapi/probe").arg(m_server.serverPort()); }
    void hangUp()
    {
        for (QTcpSocket *socket : m_sockets) {
            socket->abort();
            socket->deleteLater();
        }
        m_sockets.clear();
    }

private:
    QTcpServer m_server;
    std::vector<QTcpSocket *> m_sockets;
};

bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The memory the six waiting replies add, through the client or the floor.
std::pair<long, long> programAdds()
{
    SilentServer server;
    ApiClient client(nullptr);
    int headers = 0;
    client.bodyReserved = [&headers](qsizetype) { ++headers; };
    const auto before = memoryKb();
    std::vector<QCoro::Task<ResponseModel>> requests;
    for (int i = 0; i < kRequests; ++i)
        requests.push_back(client.request(server.url(), QStringLiteral("get")));
    const bool ready = waitFor([&] { return headers == kRequests; });
    const auto during = memoryKb();
    server.hangUp();
    waitFor([&] {
        for (const auto &r : requests)
            if (!r.isReady())
                return false;
        return true;
    });
    if (!ready)
        return {-1, -1};
    return {during.first - before.first, during.second - before.second};
}

std::pair<long, long> floorAdds()
{
    SilentServer server;
    QNetworkAccessManager network;
    int headers = 0;
    const auto before = memoryKb();
    std::vector<QNetworkReply *> replies;
    for (int i = 0; i < kRequests; ++i) {
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(server.url())));
        QObject::connect(reply, &QNetworkReply::metaDataChanged, [&headers] { ++headers; });
        replies.push_back(reply);
    }
    const bool ready = waitFor([&] { return headers == kRequests; });
    const auto during = memoryKb();
    server.hangUp();
    waitFor([&] {
        for (QNetworkReply *r : replies)
            if (!r->isFinished())
                return false;
        return true;
    });
    for (QNetworkReply *r : replies)
        delete r;
    if (!ready)
        return {-1, -1};
    return {during.first - before.first, during.second - before.second};
}

void waitingReplies(benchmark::State &state)
{
    // What the first requests of a process set up once (the network layer's threads and their
    // heaps) is no part of either figure.
    static const bool warm = [] {
        floorAdds();
        programAdds();
        return true;
    }();
    (void)warm;
    std::pair<long, long> program{}, floor{};
    for (auto _ : state) {
        floor = floorAdds();
        program = programAdds();
        if (program.first < 0 || floor.first < 0) {
            state.SkipWithError("the replies' headers did not come");
            return;
        }
    }
    state.counters["program_vm_MiB"] = double(program.first) / 1024;
    state.counters["program_rss_MiB"] = double(program.second) / 1024;
    state.counters["floor_vm_MiB"] = double(floor.first) / 1024;
    state.counters["floor_rss_MiB"] = double(floor.second) / 1024;
}

} // namespace

BENCHMARK(waitingReplies)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);
