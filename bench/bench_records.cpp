// Decoding the invoice list reply the way the program does it, from the reply's UTF-8 bytes
// to the finished record (the charset check, the call log's preview, the reading of every row
// under the record's discipline), beside a floor that does the same work with Boost.JSON alone:
// the same bytes parsed and every one of the 58 keys of every row read. The rows are the large
// organisation's invoices as the local workspace server sends them.
//
// Each repetition times both on the same reply, one after the other, and reports the program's
// time (the "Time" column; "CPU" counts both), the floor's ("floor_ms") and their ratio; the
// statistics over the repetitions give the minimum, median and maximum. Bytes per second count
// the reply's UTF-8 bytes.

#include "data/model/invoice/invoices_model.h"
#include "data/services/reply_decoder.h"
#include "invoice_replies.h"

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <boost/json/parse.hpp>
#include <chrono>
#include <map>
#include <memory>

namespace {

namespace bj = boost::json;

// One server for the whole run, started at the first benchmark that needs it.
devserver::DevServer &server()
{
    static devserver::DevServer *s = [] {
        auto *started = new devserver::DevServer;
        started->start();
        return started;
    }();
    return *s;
}

const QByteArray &reply(int rows)
{
    static std::map<int, QByteArray> bodies;
    auto it = bodies.find(rows);
    if (it == bodies.end()) {
        const std::string body = bench::invoiceListBody(server(), std::size_t(rows), bench::adminToken(server()));
        it = bodies.emplace(rows, QByteArray::fromStdString(body)).first;
    }
    return it->second;
}

double secondsOf(const std::chrono::steady_clock::duration &d)
{
    return std::chrono::duration<double>(d).count();
}

// The floor: Boost.JSON parses the bytes, and each row's 58 keys are looked up and their texts
// taken. Its time runs until the rows are read: the parsed value is let go after it, as the
// program's record is let go outside its time (a program keeps what it decoded).
double floorRead(const QByteArray &body)
{
    static const auto keys = Invoice::keys();
    const auto start = std::chrono::steady_clock::now();
    const bj::value json = bj::parse(bj::string_view(body.constData(), std::size_t(body.size())));
    std::size_t taken = 0;
    for (const bj::value &row : json.at("data").as_array()) {
        const bj::object &o = row.as_object();
        for (const auto &field : keys)
            if (const bj::value *v = o.if_contains(field.key); v && v->is_string())
                taken += v->get_string().size();
    }
    benchmark::DoNotOptimize(taken);
    return secondsOf(std::chrono::steady_clock::now() - start);
}

void decodeInvoiceList(benchmark::State &state)
{
    const QByteArray &body = reply(int(state.range(0)));
    if (body.isEmpty()) {
        state.SkipWithError("the local server sent no invoice list");
        return;
    }
    double program = 0, floor = 0;
    for (auto _ : state) {
        floor += floorRead(body);

        const auto start = std::chrono::steady_clock::now();
        DecodedReply decoded = decodeReply({QByteArrayLiteral("application/json; charset=utf-8"), body,
                                            readerOf<InvoicesModel>()});
        const double took = secondsOf(std::chrono::steady_clock::now() - start);
        const auto *model = std::any_cast<std::shared_ptr<const InvoicesModel>>(&decoded.record);
        if (!model || !(*model)->data || (*model)->data->size() != state.range(0)) {
            state.SkipWithError("the program did not read the list");
            return;
        }
        program += took;
        state.SetIterationTime(took);
    }
    const double runs = double(state.iterations());
    state.counters["floor_ms"] = floor / runs * 1000;
    state.counters["ratio"] = program / floor;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * body.size());
}

} // namespace

BENCHMARK(decodeInvoiceList)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->UseManualTime()
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);
