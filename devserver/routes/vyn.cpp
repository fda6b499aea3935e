// The AI assistant of the demo workspace: POST "vyn/chat" answers questions about the demo
// organisation's own figures (today's sales, low stock, overdue invoices, cash collected),
// read from the other modules' data at the moment of the question. Each conversation is a
// thread of the user who opened it: "thread_id" "0" opens a new one, numbered from 1, and
// every later question names it. Answers come after a short pause, as the real service's do.

#include "../modules.h"
#include "crm_data.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace devserver {

namespace {

// Answers chat questions with figures computed over the shared Data at the moment each question
// arrives. The route stores each question in a thread owned by the asking user. answer() picks one
// of four builders by keywords, and the builder reads invoices, payments or point-of-sale items.
// The builder returns an Answer: a card type, the reply text and a data object. The route sends
// all three back and appends the reply to the thread's messages. Threads, their counter and the
// reply delay live in Data collections set up at registration.
constexpr int kReplyDelayMs = 700;
// A product whose stock is at or below this counts as low.
constexpr double kLowStock = 5;

// Lower-cases each character, passing it through unsigned char because std::tolower is undefined
// for negative values other than EOF.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// True if any word occurs anywhere in text as a substring, so "sales" matches "sale" and
// "payments" matches "payment". Callers pass text that is already lower-cased.
bool mentions(const std::string &text, std::initializer_list<const char *> words)
{
    return std::any_of(words.begin(), words.end(), [&text](const char *w) { return text.find(w) != std::string::npos; });
}

// Returns an empty string when the key is missing or holds a non-string value, so numeric fields
// read as empty.
std::string text(const bj::object &o, const char *key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

// A missing or empty field counts as 0 paisa and never reaches crm::paisaOf.
long long paisa(const bj::object &o, const char *key)
{
    const std::string t = text(o, key);
    return t.empty() ? 0 : crm::paisaOf(t);
}

// "Rs. 1,234,567.50"
std::string rupees(long long p)
{
    // Formats the absolute value, inserts a comma every three digits to the left of the point,
    // then puts the sign before "Rs.". For "1234567.50" the point is at 7, so commas go in at 4
    // and then at 1. The loop stops at 0, so no leading comma appears.
    std::string digits = crm::money(p < 0 ? -p : p);
    const size_t point = digits.find('.');
    for (int at = int(point) - 3; at > 0; at -= 3)
        digits.insert(size_t(at), ",");
    return std::string(p < 0 ? "-" : "") + "Rs. " + digits;
}

// "2026-03-16" -> "16 Mar 2026"
std::string dayText(const std::string &date)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int y = 0, m = 0, d = 0;
    // Only the month is range-checked. Text that does not scan as three numbers, or has a month
    // outside 1 to 12, is returned unchanged.
    if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12)
        return date;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02d %s %d", d, months[m - 1], y);
    return buf;
}

// Uses the singular only when n is exactly 1, so 0 gives "0 invoices".
std::string plural(long long n, const std::string &one, const std::string &many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The rows of `collection` the user may see.
std::vector<const bj::object *> rowsOf(Data &d, const User &user, const char *collection)
{
    // A missing or non-array collection gives an empty list, and rows that are not objects are
    // skipped. The pointers point into the stored array and stay valid only while that array is
    // not changed.
    std::vector<const bj::object *> out;
    const auto it = d.collections.find(collection);
    if (it == d.collections.end() || !it->second.is_array())
        return out;
    for (const auto &row : it->second.as_array())
        if (row.is_object() && crm::visibleTo(user, row.as_object()))
            out.push_back(&row.as_object());
    return out;
}

// Draft and cancelled invoices are left out of every figure. Any other status, or none, counts.
bool counts(const bj::object &invoice)
{
    const std::string status = text(invoice, "status");
    return status != "draft" && status != "cancelled";
}

// cardType is sent as card_type, reply as the reply text and as the stored assistant message, and
// data as result_data.
struct Answer {
    std::string cardType;
    std::string reply;
    bj::object data;
};

// The figures of one day of `rows` (dated by `dateKey`): today's, or else the latest day
// before today, so a quiet morning still says something useful.
struct DayFigures {
    std::string day;
    long long count = 0;
    long long total = 0;
};
// Walks the rows once, keeping the latest day that is not after today. A later day restarts count
// and total, an earlier one is skipped, and the same day adds to them. Dates are the first ten
// characters, compared as strings. With today D and rows on D-3, D-1 and D-1, the result is D-1
// with count 2. A row dated D+1 is skipped.
DayFigures latestDay(const std::vector<const bj::object *> &rows, const char *dateKey, const char *amountKey)
{
    const std::string today = crm::date(0);
    DayFigures f;
    for (const bj::object *r : rows) {
        const std::string day = text(*r, dateKey).substr(0, 10);
        if (day.empty() || day > today || day < f.day)
            continue;
        // f.day starts empty, so the first dated row always sets it.
        if (day > f.day)
            f = {day, 0, 0};
        ++f.count;
        f.total += paisa(*r, amountKey);
    }
    return f;
}

Answer salesToday(Data &d, const User &user)
{
    std::vector<const bj::object *> invoices;
    for (const bj::object *i : rowsOf(d, user, "invoices"))
        if (counts(*i))
            invoices.push_back(i);
    const DayFigures f = latestDay(invoices, "bill_date", "invoice_value");
    const std::string today = crm::date(0);
    std::string reply;
    if (f.day == today) {
        reply = "Today's sales: " + plural(f.count, "invoice", "invoices") + " billed for " + rupees(f.total) + ".";
    } else if (!f.day.empty()) {
        reply = "No sales have been booked today (" + dayText(today) + ") yet. The last sales day was " +
                dayText(f.day) + ": " + plural(f.count, "invoice", "invoices") + " for " + rupees(f.total) + ".";
    } else {
        reply = "No sales have been booked yet.";
    }
    // The data's total is the day's sum only when that day is today, and "0" otherwise. The reply
    // text still names the last sales day and its sum.
    return {"sales_summary", reply,
            {{"date", today},
             {"sales_date", f.day},
             {"invoice_count", f.count},
             {"total", crm::money(f.day == today ? f.total : 0)}}};
}

Answer cashCollected(Data &d, const User &user)
{
    const DayFigures f = latestDay(rowsOf(d, user, "payments"), "payment_date", "amount");
    const std::string today = crm::date(0);
    std::string reply;
    if (f.day == today)
        reply = "Cash collected today: " + rupees(f.total) + " in " + plural(f.count, "payment", "payments") + ".";
    else if (!f.day.empty())
        reply = "No cash has been collected today (" + dayText(today) + ") yet. The last collection was on " +
                dayText(f.day) + ": " + rupees(f.total) + " in " + plural(f.count, "payment", "payments") + ".";
    else
        reply = "No payments have been received yet.";
    return {"cash_collected", reply,
            {{"date", today},
             {"collection_date", f.day},
             {"payment_count", f.count},
             {"total", crm::money(f.day == today ? f.total : 0)}}};
}

Answer overdueInvoices(Data &d, const User &user)
{
    const std::string today = crm::date(0);
    struct Overdue {
        std::string display, company, due;
        long long balance;
    };
    std::vector<Overdue> overdue;
    for (const bj::object *i : rowsOf(d, user, "invoices")) {
        const std::string status = text(*i, "status");
        const long long balance = paisa(*i, "invoice_value") - paisa(*i, "payment_received");
        // An invoice is overdue when it counts, is not fully_paid, and still has a positive
        // balance (invoice_value minus payment_received). It must also either have status
        // "overdue" or a due date before today.
        if (!counts(*i) || status == "fully_paid" || balance <= 0)
            continue;
        const std::string due = text(*i, "due_date");
        if (status == "overdue" || (!due.empty() && due < today))
            overdue.push_back({text(*i, "display_id"), text(*i, "company_name"), due, balance});
    }
    // Sorted by due date in string order, oldest first. An "overdue" invoice without a due date
    // has an empty string and so comes first.
    std::sort(overdue.begin(), overdue.end(), [](const Overdue &a, const Overdue &b) { return a.due < b.due; });
    long long total = 0;
    for (const Overdue &o : overdue)
        total += o.balance;
    bj::array listed;
    std::string reply;
    if (overdue.empty()) {
        reply = "No invoices are overdue. Every open invoice is still within its due date.";
    } else {
        reply = plural(static_cast<long long>(overdue.size()), "invoice is", "invoices are") + " overdue, " + rupees(total) +
                " in all. The oldest:";
        // The reply names at most the three oldest, while result_data lists every overdue invoice.
        for (size_t k = 0; k < overdue.size() && k < 3; ++k) {
            const Overdue &o = overdue[k];
            reply += "\n- " + o.display + ", " + o.company + ": " + rupees(o.balance) + ", due " + dayText(o.due);
        }
    }
    for (const Overdue &o : overdue)
        listed.push_back({{"display_id", o.display}, {"due_date", o.due}, {"balance_due", crm::money(o.balance)}});
    return {"overdue_invoices", reply, {{"count", overdue.size()}, {"total", crm::money(total)}, {"invoices", listed}}};
}

// The products of the point-of-sale catalogue whose stock is low.
Answer lowStock(Data &d, const User &user)
{
    // Users who are not staff get a plain text answer with empty data.
    if (!crm::isStaff(user))
        return {"text", "Stock figures are kept for the organisation's staff only.", {}};
    bj::array low;
    std::string lines;
    const auto it = d.collections.find("pos_items");
    if (it != d.collections.end() && it->second.is_array()) {
        for (const auto &row : it->second.as_array()) {
            if (!row.is_object())
                continue;
            const bj::object &item = row.as_object();
            const bj::value *q = item.if_contains("stock_quantity");
            // A string quantity is parsed with atof, so text that is not a number reads as 0. A
            // missing or differently typed quantity also stays 0, so such items are listed as low.
            double stock = 0;
            if (q && q->is_string())
                stock = std::atof(q->as_string().c_str());
            else if (q && q->is_number())
                stock = q->to_number<double>();
            // A stock of exactly 5 counts as low; only stock above kLowStock is skipped. The reply
            // text below spells out 5 to match this constant.
            if (stock > kLowStock)
                continue;
            const std::string title = text(item, "title");
            char amount[32];
            // %g drops trailing zeros, so 3 prints as "3" and 2.5 as "2.5".
            std::snprintf(amount, sizeof amount, "%g", stock);
            lines += "\n- " + title + ": " + amount + " " + text(item, "unit_type");
            low.push_back({{"title", title}, {"stock_quantity", std::string(amount)}});
        }
    }
    const std::string reply = low.empty() ? "No product is running low: every item has more than 5 in stock."
                                          : plural(static_cast<long long>(low.size()), "product is", "products are") +
                                                " at 5 or fewer in stock:" + lines;
    return {"low_stock", reply, {{"count", low.size()}, {"items", low}}};
}

// Checks the lower-cased prompt against the keyword groups in a fixed order, and the first group
// that matches wins. "overdue payments" mentions both overdue and payment but goes to
// overdueInvoices. Any mention of stock goes to lowStock before the rest. A prompt that matches
// nothing gets a text answer listing what can be asked.
Answer answer(Data &d, const User &user, const std::string &prompt)
{
    const std::string q = lower(prompt);
    if (mentions(q, {"stock", "inventory", "reorder"}))
        return lowStock(d, user);
    if (mentions(q, {"overdue", "late", "unpaid", "outstanding"}))
        return overdueInvoices(d, user);
    if (mentions(q, {"cash", "collect", "received", "payment"}))
        return cashCollected(d, user);
    if (mentions(q, {"sale", "revenue", "billed", "turnover"}))
        return salesToday(d, user);
    return {"text",
            "I can tell you about today's sales, low stock, overdue invoices and the cash collected today. "
            "Which would you like to see?",
            {}};
}

} // namespace

void registerVynRoutes(Routes &routes, Data &data)
{
    // Registration resets the threads and their counter, so thread ids start again from 1.
    data.collections["vyn_threads"] = bj::object();
    data.collections["vyn_thread_seq"] = 0;
    // Tests that ask many questions take the pause away.
    data.collections["vyn_settings"] = bj::object{{"reply_delay_ms", kReplyDelayMs}};

    routes.post("vyn/chat", [](const Request &req, Data &d) {
        const std::string prompt = req.field("prompt");
        const std::string thread = req.field("thread_id");
        if (prompt.find_first_not_of(" \t\r\n") == std::string::npos)
            return Reply::failure("The prompt field is required.", 422);
        if (!thread.empty() && thread.find_first_not_of("0123456789") != std::string::npos)
            return Reply::failure("The thread_id field must be an integer.", 422);
        // More than 18 digits is answered as not found before std::stoll runs. Nineteen or more
        // digits can exceed the long long range and make stoll throw, while 18 digits always fit.
        if (thread.size() > 18)
            return Reply::failure("This conversation does not exist.", 404);

        bj::object &threads = d.collections["vyn_threads"].as_object();
        // std::stoll normalises the id, so "007" names thread "7", and "000" or an empty field
        // opens a new thread just as "0" does.
        std::string id = thread.empty() ? "0" : std::to_string(std::stoll(thread));
        if (id == "0") {
            // A new thread takes the next counter value as its id and belongs to the asking user.
            bj::value &seq = d.collections["vyn_thread_seq"];
            seq = seq.as_int64() + 1;
            id = std::to_string(seq.as_int64());
            threads[id] = bj::object{{"user_id", req.user->id}, {"messages", bj::array()}};
        }
        bj::value *found = threads.if_contains(id);
        // A thread owned by another user is answered the same way as a missing one.
        if (!found || found->at("user_id").as_string() != req.user->id)
            return Reply::failure("This conversation does not exist.", 404);

        Answer a = answer(d, *req.user, prompt);
        bj::array &messages = found->as_object()["messages"].as_array();
        // Question and answer are appended as a pair, the user's question first.
        messages.push_back({{"role", "user"}, {"text", prompt}});
        messages.push_back({{"role", "assistant"}, {"text", a.reply}});

        Reply reply = Reply::json({{"success", true},
                                   {"message", "Reply generated."},
                                   {"thread_id", std::stoll(id)},
                                   {"reply", a.reply},
                                   {"card_type", a.cardType},
                                   {"result_data", std::move(a.data)}});
        // The delay is read from vyn_settings on every call, so a changed reply_delay_ms applies
        // from the next question. handle sleeps through it before sending.
        reply.delayMs = int(d.collections["vyn_settings"].at("reply_delay_ms").to_number<int64_t>());
        return reply;
    });
}

} // namespace devserver
