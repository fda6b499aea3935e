#pragma once
// What the record modules of the local server share: the demo organisation's bases, who may
// see which record, and the writing of dates and amounts as the server writes them.

#include "../server.h"

#include <boost/json.hpp>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace devserver::crm {

// devserver/fixtures/crm.json, parsed once.
const bj::object &bases();
const bj::object &client(const std::string &clientId);
std::string staffName(const std::string &userId);

// Staff see every record; a client user only the records of its own client id.
bool isStaff(const User &user);
std::string clientIdOf(const User &user);
std::string displayName(const User &user);
bool visibleTo(const User &user, const bj::object &record);
bj::array visibleRows(const User &user, const bj::array &rows, const std::vector<std::string> &withoutKeys = {});

// The record of `rows` whose "id" is `id`, or nullptr. nextId: one above the highest "id",
// a text or a number.
bj::object *findById(bj::array &rows, const std::string &id);
std::string nextId(const bj::array &rows);

// A record with every key of `keys` in order, null unless `values` has it.
bj::object withKeys(std::initializer_list<const char *> keys, const bj::object &values);
bj::object without(bj::object record, const std::vector<std::string> &keys);

// "yyyy-MM-dd" of the demo's today plus `days`, and "yyyy-MM-dd hh:mm:ss".
std::string date(int days);
std::string dateTime(int days, int minuteOfDay);
std::string now();

// An amount in paisa as the server writes it: "1234.50".
std::string money(long long paisa);
long long paisaOf(const std::string &amount);

Reply list(const std::string &message, bj::array rows);
Reply one(const std::string &message, bj::value record);
Reply notFound(const std::string &what);

// Line items drawn from the catalogue, the same for a given seed: totals are quantity times
// rate, exact to the paisa. Each item names its owner under `ownerKey`.
struct LineItems {
    bj::array items;
    long long subtotal = 0; // paisa
};
LineItems lineItems(int seed, int count, const std::string &ownerKey, const std::string &ownerId);

// The tax at `percent` per cent of `paisa`, to the nearest paisa.
long long taxOf(long long paisa, int percent);

// GET "<collection>" and GET "<collection>/<id>" over data.collections[collection]: the rows the
// user may see (without `listWithout`, keys only the details carry), and one of them, or 404
// naming `noun`.
void serveRecords(Routes &routes, const std::string &collection, const std::string &listMessage,
                  const std::string &noun, std::vector<std::string> listWithout = {});

// The large organisation's size of a list: data.largeInvoices invoices, 2,000 of every other record.
size_t largeCount(const Data &data, const std::string &collection);
// `rows` (what one user may see) repeated up to `count` rows; the repeats get ids of their own
// from largeIdBase on, and `relabel` renames them further (their display numbers).
constexpr long long largeIdBase = 1000000;
bj::array largeRows(const bj::array &rows, size_t count,
                    const std::function<void(bj::object &row, size_t k)> &relabel = {});
// The repeat behind `id` in a large list of `rows`: a copy of the row it repeats, carrying
// `id`; null when `id` is no repeat. `seedId` receives the id of the repeated row.
std::optional<bj::object> largeRow(const bj::array &rows, size_t count, const std::string &id,
                                   const std::function<void(bj::object &row, size_t k)> &relabel = {},
                                   std::string *seedId = nullptr);

// The fiscal QR code of `text` as an SVG document of black squares on white.
std::string qrSvg(const std::string &text);

} // namespace devserver::crm
