// Decoding a list reply of 10,000 invoice-shaped records with the record tables.

#include "tk/record.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace tk::json;

// 58 keys like an invoice of the list: texts, integers and fractions in the lenient reading.
struct InvoiceShaped {
    std::array<Text, 58> values;
    static const Schema<InvoiceShaped> &schema()
    {
        static const Schema<InvoiceShaped> s = [] {
            Schema<InvoiceShaped> schema{Discipline::Lenient, {}};
            for (int i = 0; i < 58; ++i) {
                const std::string key = "field_" + std::to_string(i);
                schema.fields.push_back(custom<InvoiceShaped>(
                    key, [i](InvoiceShaped &r, const bj::value *v, Discipline) { r.values[size_t(i)] = textOrNull(v); },
                    [i, key](const InvoiceShaped &r, bj::object &o) { o[key] = textValue(r.values[size_t(i)]); }));
            }
            return schema;
        }();
        return s;
    }
};

struct InvoiceList {
    std::optional<bool> success;
    Text message;
    std::optional<QList<InvoiceShaped>> data;
    static const Schema<InvoiceList> &schema()
    {
        static const Schema<InvoiceList> s{Discipline::Lenient,
                                           {flag("success", &InvoiceList::success), text("message", &InvoiceList::message),
                                            list("data", &InvoiceList::data)}};
        return s;
    }
};

QString reply(int rows)
{
    std::string out = R"({"success":true,"message":"Invoices","data":[)";
    for (int r = 0; r < rows; ++r) {
        out += r ? ",{" : "{";
        for (int i = 0; i < 58; ++i) {
            out += "\"field_" + std::to_string(i) + "\":";
            switch (i % 4) {
            case 0: out += std::to_string(r * 58 + i); break;
            case 1: out += "\"INV-2026-" + std::to_string(r) + "\""; break;
            case 2: out += std::to_string(r) + ".50"; break;
            default: out += "null"; break;
            }
            out += i == 57 ? "}" : ",";
        }
    }
    out += "]}";
    return QString::fromStdString(out);
}

void decodeInvoiceList(benchmark::State &state)
{
    const QString text = reply(int(state.range(0)));
    for (auto _ : state) {
        InvoiceList list = parseAs<InvoiceList>(text);
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

} // namespace

BENCHMARK(decodeInvoiceList)->Arg(10000)->Unit(benchmark::kMillisecond);
