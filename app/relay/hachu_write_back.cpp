/*
 * Matches each of the site's results to the order sent for that slip number and writes the site's
 * numbers onto the slip. It sorts every result into the report's lists, all inside one immediate
 * transaction. by_slip indexes the sent orders and Order_Num_Of parses numbers on both sides
 * alike. differing compares the order as sent with one rebuilt from the slip as it is now.
 */
#include "app/relay/hachu_write_back.h"

#include <charconv>
#include <map>

#include "app/relay/hachu_unconfirmed.h"
#include "app/relay/hachu_upload_row.h"

namespace orvane {

namespace db = platform::db;

namespace {

// The orders sent by slip number (their member "orderNum").
std::map<std::int64_t, const Hachu_Members*> by_slip(const std::vector<Hachu_Members>& sent) {
    // The map holds pointers into sent, which outlives it within Hachu_Write_Back_Run. emplace
    // keeps the first order when two carry the same number, and an orderNum that does not parse is
    // left out.
    std::map<std::int64_t, const Hachu_Members*> orders;
    for (const Hachu_Members& order : sent)
        for (const auto& [name, value] : order)
            if (name == "orderNum")
                if (const std::optional<std::int64_t> dno = Order_Num_Of(value)) orders.emplace(*dno, &order);
    return orders;
}

// The names of the members whose values differ, those made from the slip's
// own fields (`of_slip`) or the others.
std::vector<std::string> differing(const Hachu_Members& sent, const Hachu_Members& now, bool of_slip) {
    std::vector<std::string> names;
    // Members are compared by position, not by name, over the longer list. A member present on one
    // side only counts as differing, named from the side that has it.
    for (std::size_t i = 0; i < sent.size() || i < now.size(); ++i) {
        const std::string& name = i < sent.size() ? sent[i].first : now[i].first;
        if (Hachu_Member_Of_Slip(name) != of_slip) continue;
        if (i >= sent.size() || i >= now.size() || sent[i] != now[i]) names.push_back(name);
    }
    return names;
}

}  // namespace

std::optional<std::int64_t> Order_Num_Of(std::string_view text) {
    // At most 18 digits always fits in int64, so from_chars cannot overflow, and "00042" gives 42.
    // from_chars accepts a leading minus, hence the separate check. It stops at a blank, which the
    // end check then rejects.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-') return std::nullopt;
    return n;
}

Hachu_Write_Back Hachu_Write_Back_Run(db::Database& data, const std::vector<Hachu_Order_Result>& results,
                                      const std::vector<Hachu_Members>& sent, const Date& today) {
    const std::map<std::int64_t, const Hachu_Members*> orders = by_slip(sent);
    const std::string day = Date_Db_Text(today);
    Hachu_Write_Back done;
    db::Transaction write = data.begin(db::TxMode::Immediate);
    for (const Hachu_Order_Result& r : results) {
        const std::optional<std::int64_t> dno = Order_Num_Of(r.order_num);
        const auto order = dno ? orders.find(*dno) : orders.end();
        if (order == orders.end()) {
            done.ignored.push_back(r.order_num);
            continue;
        }
        // This is checked before Answered and the update, so a second result writes nothing and
        // the first one's numbers stay.
        if (done.stored.contains(*dno)) {
            done.repeated.push_back(*dno);
            continue;
        }
        // The outcome is known either way: the record of the send goes.
        Hachu_Unconfirmed_Answered(data, *dno);
        done.stored.insert(*dno);
        // The slip is rebuilt on the same day the sent orders were made, so UTDATE cannot differ
        // merely by date.
        const Hachu_Slip_Now now = Hachu_Slip_Now_Read(data, *dno, day);
        // A deleted slip still counts as stored, so it is reported as vanished and not as missing.
        if (!now.found) {
            done.vanished.emplace_back(*dno, r.order_slip_no);
            continue;
        }
        // Whatever became of the slip, the site holds the order it was sent
        // as: the slip keeps the site's numbers and is sent.
        data.execute("UPDATE T_URIAGE SET CDNO = ?, KAIJI = ?, SSDATE = ? WHERE DNO = ?",
                     {r.order_slip_no, r.open_key, day, *dno});
        ++done.written;
        if (!now.relay) {
            done.own_shop.push_back({*dno, r.order_slip_no, {}});
            continue;
        }
        const Hachu_Members now_order = Hachu_Order_Members(now.row);
        if (std::vector<std::string> members = differing(*order->second, now_order, true); !members.empty())
            done.changed.push_back({*dno, r.order_slip_no, std::move(members)});
        else if (std::vector<std::string> labels = differing(*order->second, now_order, false); !labels.empty())
            done.relabelled.push_back({*dno, r.order_slip_no, std::move(labels)});
    }
    write.commit();
    // missing follows the map's order, which is ascending slip numbers.
    for (const auto& [dno, order] : orders)
        if (!done.stored.contains(dno)) done.missing.push_back(dno);
    return done;
}

}  // namespace orvane
