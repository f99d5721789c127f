#include "app/relay/hachu_write_back.h"

#include <charconv>

#include "app/relay/hachu_unconfirmed.h"

namespace orvane {

namespace db = platform::db;

std::optional<std::int64_t> Order_Num_Of(std::string_view text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-') return std::nullopt;
    return n;
}

Hachu_Write_Back Hachu_Write_Back_Run(db::Database& data, const std::vector<Hachu_Order_Result>& results,
                                      const std::set<std::int64_t>& sent, const Date& today) {
    Hachu_Write_Back done;
    db::Transaction write = data.begin(db::TxMode::Immediate);
    for (const Hachu_Order_Result& r : results) {
        const std::optional<std::int64_t> dno = Order_Num_Of(r.order_num);
        if (!dno || !sent.contains(*dno)) {
            done.ignored.push_back(r.order_num);
            continue;
        }
        if (done.stored.contains(*dno)) {
            done.repeated.push_back(*dno);
            continue;
        }
        const std::int64_t changed = data.execute("UPDATE T_URIAGE SET CDNO = ?, KAIJI = ?, SSDATE = ? WHERE DNO = ?",
                                                  {r.order_slip_no, r.open_key, Date_Db_Text(today), *dno});
        // The outcome is known either way: the record of the send goes.
        Hachu_Unconfirmed_Answered(data, *dno);
        done.stored.insert(*dno);
        if (changed == 0)
            done.vanished.emplace_back(*dno, r.order_slip_no);
        else
            ++done.written;
    }
    write.commit();
    for (const std::int64_t dno : sent)
        if (!done.stored.contains(dno)) done.missing.push_back(dno);
    return done;
}

}  // namespace orvane
