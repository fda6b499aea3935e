// Decoding the invoice list reply of 10,000 invoices (58 keys each) with the record tables.

#include "data/model/invoice/invoices_model.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

QString reply(int rows)
{
    const auto keys = Invoice::keys();
    std::string out = R"({"success":true,"message":"Invoices","data":[)";
    for (int r = 0; r < rows; ++r) {
        out += r ? ",{" : "{";
        for (size_t i = 0; i < keys.size(); ++i) {
            out += "\"" + keys[i].key + "\":";
            // The mix a real list carries: ids and counters as numbers, amounts with decimals,
            // texts, and keys that are null.
            switch (i % 4) {
            case 0: out += std::to_string(r * 58 + int(i)); break;
            case 1: out += "\"INV-2026-" + std::to_string(r) + "\""; break;
            case 2: out += std::to_string(r) + ".50"; break;
            default: out += "null"; break;
            }
            out += i + 1 == keys.size() ? "}" : ",";
        }
    }
    out += "]}";
    return QString::fromStdString(out);
}

void decodeInvoiceList(benchmark::State &state)
{
    const QString text = reply(int(state.range(0)));
    for (auto _ : state) {
        InvoicesModel list = tk::json::parseAs<InvoicesModel>(text);
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

} // namespace

BENCHMARK(decodeInvoiceList)->Arg(10000)->Unit(benchmark::kMillisecond);
