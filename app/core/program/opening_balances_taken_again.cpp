#include "app/core/program/opening_balances_taken_again.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "app/core/data/attached_archive.h"
#include "app/core/data/database_paths.h"
#include "app/core/program/app_path.h"
#include "app/core/values/date_routines.h"
#include "app/core/values/value_routines.h"
#include "platform/db/database.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

constexpr const char* Area = "startup";
// How many customers one log line names, how many the log names in all
// (every one of any shop seen so far: a line of a hundred takes about
// 1.5 KB), and how many the message names by code.
constexpr std::size_t Per_Line = 100;
constexpr std::size_t Logged = 5000;
constexpr std::size_t Named = 5;

// "yyyy年m月分" of a month noted as yyyymm, `back` months earlier.
std::string month_text(const std::string& yyyymm, int back = 0) {
    const std::chrono::year_month month =
        std::chrono::year{std::stoi(yyyymm.substr(0, 4))} /
            std::chrono::month{static_cast<unsigned>(std::stoi(yyyymm.substr(4, 2)))} -
        std::chrono::months{back};
    return Month_Text(month / std::chrono::day{1});
}

// The amounts brought forward apart by their sign: a balance owed makes
// the balance list higher, one the shop owed makes it lower, and one sum
// of both would hide each (down to nothing).
struct Sides {
    std::size_t higher_count = 0, lower_count = 0;
    std::int64_t higher = 0, lower = 0;  // the lower as a positive sum
};

Sides sides_of(const std::vector<schema::Taken_Again>& found) {
    Sides s;
    for (const schema::Taken_Again& f : found) {
        if (f.amount > 0) {
            ++s.higher_count;
            s.higher += f.amount;
        } else {
            ++s.lower_count;
            s.lower -= f.amount;
        }
    }
    return s;
}

// "合わせて X円多く" and "合わせて Y円少なく", each side told only where a
// customer is on it, and with its count where both are.
std::string sides_text(const Sides& s) {
    const bool both = s.higher_count > 0 && s.lower_count > 0;
    const auto side = [both](std::size_t count, std::int64_t sum, const char* way) {
        return (both ? "得意先 " + std::to_string(count) + " 件で" : std::string()) + "合わせて " +
               Kingaku_Format(sum) + "円" + way;
    };
    std::string text;
    if (s.higher_count > 0) text = side(s.higher_count, s.higher, "多く");
    if (s.lower_count > 0) text += (text.empty() ? "" : "、") + side(s.lower_count, s.lower, "少なく");
    return text;
}

// What tells one finding from another: the file, the customers, their
// months and amounts.
std::string fingerprint(const std::vector<schema::Taken_Again>& found) {
    std::string text = Data_Mdb_Path;
    for (const schema::Taken_Again& f : found)
        text += "|" + std::to_string(f.tscd) + ":" + f.month + ":" + std::to_string(f.amount);
    // FNV-1a, the same in every build.
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return std::to_string(found.size()) + ":" + std::to_string(hash);
}

// Each customer with its amount, on lines of one month each, so that the
// log of a start stays a few lines whatever the shop's size.
void log_each(const std::vector<schema::Taken_Again>& found) {
    const Sides sides = sides_of(found);
    platform::log::write(Area, "the opening balances of " + std::to_string(found.size()) +
                                   " customers were taken over a second time by an earlier version's close, " +
                                   std::to_string(sides.higher) + " brought forward too much and " +
                                   std::to_string(sides.lower) + " too little in all; the shop is told");
    std::string line;
    std::size_t on_line = 0;
    const std::size_t logged = std::min(found.size(), Logged);
    for (std::size_t i = 0; i < logged; ++i) {
        if (on_line == 0)
            line = "taken over again in " + found[i].month +
                   " (customer and amount brought forward that was owed no more): ";
        line += (on_line == 0 ? "" : ", ") + std::to_string(found[i].tscd) + " " + std::to_string(found[i].amount);
        if (++on_line == Per_Line || i + 1 == logged || found[i + 1].month != found[i].month) {
            platform::log::write(Area, line);
            on_line = 0;
        }
    }
    if (found.size() > Logged)
        platform::log::write(Area, "and " + std::to_string(found.size() - Logged) + " more customers");
}

}  // namespace

std::optional<Taken_Again_Found> Opening_Balances_Taken_Again_Look() {
    platform::db::Database& live = Data_Db();
    const std::optional<platform::db::Value> closed = live.scalar("SELECT MAX(GTDATE) FROM M_SYSTEM");
    Taken_Again_Found found{Data_Mdb_Path + "|" + (closed ? Value_Text(From_Db(*closed)) : std::string()), {}};
    if (GetAppPath(Taken_Again_Looked_Value) == found.looked_at) return std::nullopt;
    Attached_Archive archive(live);
    found.customers = schema::opening_balances_taken_again(live, Attached_Archive::Schema);
    return found;
}

std::string Opening_Balances_Taken_Again_Text(const std::vector<schema::Taken_Again>& found) {
    std::string codes;
    for (std::size_t i = 0; i < found.size() && i < Named; ++i)
        codes += (codes.empty() ? "" : "、") + std::to_string(found[i].tscd);
    if (found.size() > Named) codes += " ほか";
    const std::string& first = found.front().month;  // the earliest, as found
    return "前のバージョンで行った月締めで、得意先 " + std::to_string(found.size()) +
           " 件の導入時残がもう一度繰り越されています（得意先コード " + codes + "）。残高一覧表の残高が、" +
           month_text(first) + "から" + sides_text(sides_of(found)) + "なっています。\r\n" + "月締めを取り消して " +
           month_text(first, 1) + "に戻し、そこからもう一度月締めを行うと、正しい残高になります。";
}

namespace {

void tell(const std::vector<schema::Taken_Again>& found) {
    const std::string told = GetAppPath(Taken_Again_Told_Value);
    if (found.empty()) {
        if (!told.empty()) SetAppPath("", Taken_Again_Told_Value);
        return;
    }
    const std::string now = fingerprint(found);
    if (now == told) {
        platform::log::write(Area, "the opening balances of " + std::to_string(found.size()) +
                                       " customers are still taken over a second time (told before)");
        return;
    }
    log_each(found);
    platform::forms::message_box(Opening_Balances_Taken_Again_Text(found), platform::forms::MsgButtons::Ok, "導入時残");
    SetAppPath(now, Taken_Again_Told_Value);
}

}  // namespace

void Opening_Balances_Taken_Again_Tell(const std::optional<Taken_Again_Found>& found) {
    if (!found) return;
    tell(found->customers);
    SetAppPath(found->looked_at, Taken_Again_Looked_Value);
}

}  // namespace orvane
