// Shift attendance of the demo shop's staff: a week of past shifts per user, and one clock
// request that opens a shift when none is open and closes the open one otherwise. Times are
// the server's local time now; the state lasts while the server runs.

#include "../modules.h"
#include "crm_data.h"

#include <ctime>

namespace devserver {

namespace {

// Formats a time in the server's local zone as "YYYY-MM-DD HH:MM:SS"; localtime_r fills a local tm
// instead of shared static storage.
std::string timeText(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

// Midnight of today, local time, minus `days`, plus `minutes`.
std::time_t dayAt(int days, int minutes)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = 0;
    local.tm_min = minutes;
    local.tm_sec = 0;
    // mktime normalises out-of-range fields, so a negative day of the month rolls into the earlier
    // month and minutes past 59 become hours: 545 minutes gives 09:05.
    local.tm_mday -= days;
    // Lets mktime decide daylight saving for that day, so a shift on a changeover day still lands
    // on the intended wall-clock time.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::string hoursText(long long seconds)
{
    // Converts to hundredths of an hour, adding half a hundredth before the division to round to
    // the nearest: 29700 s gives 825, that is 8.25 hours.
    return crm::money((seconds * 100 + 1800) / 3600); // hours with two decimals
}

std::string durationText(long long seconds)
{
    char buf[32];
    // Whole minutes only, seconds dropped: 3725 s gives "01h 02m".
    std::snprintf(buf, sizeof buf, "%02lldh %02lldm", seconds / 3600, (seconds % 3600) / 60);
    return buf;
}

// Creates a user's state on first use: no open shift, seven closed shifts, and the next shift id.
// The "attendance" collection must already be an object, as registerAttendanceRoutes leaves it.
bj::object &stateOf(Data &d, const User &user)
{
    bj::object &all = d.collections["attendance"].as_object();
    if (!all.if_contains(user.id)) {
        // Read only when a user's state is created; "shift_notes" must be a non-empty array, since
        // notes are chosen by index modulo its size.
        const bj::value bases = fixture("backoffice.json");
        const auto &notes = bases.at("shift_notes").as_array();
        bj::array history;
        for (int day = 1; day <= 7; ++day) {
            // Clock-in at 09:00 plus (day*7)%20 minutes: day 1 gives 09:07, day 3 gives 09:01.
            const std::time_t in = dayAt(day, 9 * 60 + (day * 7) % 20);
            // Eight hours plus (day*900)%5400 seconds: day 1 lasts 8h 15m, day 6 exactly 8h.
            const std::time_t out = in + 8 * 3600 + (day * 900) % 5400;
            // Ids run from 99 for yesterday down to 93, so the history is newest first and new
            // shifts, numbered from 101, sort above them.
            history.push_back(bj::object{{"id", 100 - day},
                                         {"in_time", timeText(in)},
                                         {"out_time", timeText(out)},
                                         {"total_hours", hoursText(out - in)},
                                         {"note", notes[size_t(day) % notes.size()]}});
        }
        all[user.id] = bj::object{{"open", nullptr}, {"history", std::move(history)}, {"next_id", 100}};
    }
    return all[user.id].as_object();
}

} // namespace

void registerAttendanceRoutes(Routes &routes, Data &data)
{
    // Registration resets all attendance state, so users' states are built again on their next
    // request.
    data.collections["attendance"] = bj::object();

    routes.get("attendance/status", [](const Request &req, Data &d) {
        const bj::object &state = stateOf(d, *req.user);
        const bj::value &open = state.at("open");
        // With no open shift the status reports a zero duration; otherwise the elapsed time since
        // the stored epoch, never below zero if the clock moved back.
        if (open.is_null())
            return crm::one("Attendance status",
                            bj::object{{"is_clocked_in", false}, {"in_time", nullptr}, {"formatted_duration", "00h 00m"}});
        const std::time_t in = std::time_t(open.at("epoch").as_int64());
        return crm::one("Attendance status",
                        bj::object{{"is_clocked_in", true},
                                   {"in_time", open.at("in_time")},
                                   {"formatted_duration", durationText(std::max<long long>(0, std::time(nullptr) - in))}});
    });

    routes.get("attendance/history", [](const Request &req, Data &d) {
        const bj::object &state = stateOf(d, *req.user);
        bj::array rows;
        // An open shift comes first, without out or total time, then the closed shifts newest
        // first.
        if (!state.at("open").is_null()) {
            const bj::object &open = state.at("open").as_object();
            rows.push_back(bj::object{{"id", open.at("id")}, {"in_time", open.at("in_time")}, {"note", open.at("note")}});
        }
        for (const auto &shift : state.at("history").as_array())
            rows.push_back(shift);
        return crm::list("Attendance history", std::move(rows));
    });

    routes.post("attendance/log_time", [](const Request &req, Data &d) {
        bj::object &state = stateOf(d, *req.user);
        const std::time_t now = std::time(nullptr);
        // Each call toggles: with no open shift it opens one, otherwise it closes the open one.
        if (state.at("open").is_null()) {
            const long long id = state.at("next_id").as_int64() + 1;
            state["next_id"] = id;
            state["open"] = bj::object{
                {"id", id}, {"in_time", timeText(now)}, {"epoch", (long long)now}, {"note", req.field("note")}};
            return Reply::json({{"success", true},
                                {"message", "Clocked in successfully."},
                                {"data", bj::object{{"is_clocked_in", true}, {"in_time", timeText(now)}}}});
        }
        // A copy, because the open shift is cleared below while the reply still reads its in_time.
        bj::object open = state.at("open").as_object();
        const std::time_t in = std::time_t(open.at("epoch").as_int64());
        std::string note(open.at("note").as_string());
        // The note given at clock-in stays unless this request brings a non-empty one.
        if (!req.field("note").empty())
            note = req.field("note");
        // Inserted at the front to keep the history newest first.
        state.at("history").as_array().insert(state.at("history").as_array().begin(),
                                              bj::object{{"id", open.at("id")},
                                                         {"in_time", open.at("in_time")},
                                                         {"out_time", timeText(now)},
                                                         {"total_hours", hoursText(now - in)},
                                                         {"note", note}});
        state["open"] = nullptr;
        return Reply::json({{"success", true},
                            {"message", "Clocked out successfully."},
                            {"data", bj::object{{"is_clocked_in", false}, {"in_time", open.at("in_time")}}}});
    });
}

} // namespace devserver
