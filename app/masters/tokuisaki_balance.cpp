#include "app/masters/tokuisaki_balance.h"

#include <exception>
#include <optional>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/messages_after_transaction.h"
#include "app/core/values/value_routines.h"

namespace orvane {
namespace db = platform::db;

namespace {

// A sum over one file: Null (no rows) counts 0.
Currency sum_of(db::Database& d, const char* sql, std::int64_t code) {
    const std::optional<db::Value> v = d.scalar(sql, {code});
    return v ? To_Long(From_Db(*v)) : 0;
}

constexpr const char* kCreditSlips = "SELECT Sum(TOTAL) FROM T_URIAGE WHERE KSHOHO = 1 AND CNCD = ?";
// Payments and the discounts granted with them; a column without any value
// counts 0 on its own.
constexpr const char* kPayments = "SELECT IFNULL(Sum(KIN), 0) + IFNULL(Sum(NEBIKI), 0) FROM T_NYUKIN WHERE TSCD = ?";

Currency compute(std::int64_t code) {
    db::Database& live = Data_Db();
    const std::optional<db::Value> opening = live.scalar("SELECT InitZan FROM M_TOKUISAKI WHERE TSCD = ?", {code});
    if (!opening) return 0;  // no such customer
    db::Database& archive = OldData_Db();
    Currency balance = To_Long(From_Db(*opening));
    balance += sum_of(live, kCreditSlips, code) + sum_of(archive, kCreditSlips, code);
    balance -= sum_of(live, kPayments, code) + sum_of(archive, kPayments, code);
    return balance;
}

}  // namespace

std::optional<Currency> Tokuisaki_Zan_Calc(std::int64_t code, std::string* failure) {
    if (code == 0) return 0;
    try {
        return compute(code);
    } catch (const std::exception& e) {
        if (failure) *failure = Error_Description(e, "masters");
        return std::nullopt;
    }
}

std::string Tokuisaki_Zan_Failure_Text(std::int64_t code, const std::string& reason) {
    return "売掛残を計算できませんでした。得意先コード " + std::to_string(code) +
           " の売掛残は変更していません。\r\n\r\n" + reason;
}

bool Tokuisaki_Zan_Update(std::int64_t code) {
    std::string failure;
    try {
        db::Database& live = Data_Db();
        // Computed and stored as one unit, so a slip saved meanwhile by
        // another program is either counted or waits.
        std::optional<db::Transaction> tx;
        if (!live.in_transaction()) tx.emplace(live.begin(db::TxMode::Immediate));
        const std::optional<Currency> balance = Tokuisaki_Zan_Calc(code, &failure);
        if (balance) {
            live.execute("UPDATE M_TOKUISAKI SET ZAN = ? WHERE TSCD = ?", {*balance, code});
            if (tx) tx->commit();
            return true;
        }
    } catch (...) {
        // Inside a caller's transaction the caller decides (its own work is
        // undone with it); alone, another terminal's lock is only a message.
        if (Data_Db().in_transaction()) throw;
        if (Data_Busy_Told("Tokuisaki_Zan_Update")) return false;
        Fatal_Error("Tokuisaki_Zan_Update");
    }
    // Inside a caller's transaction (a slip being saved) the message waits for
    // its end, so that the file is not held locked while the user reads it.
    Message_Box_After_Transaction(Tokuisaki_Zan_Failure_Text(code, failure), "売掛残",
                                  platform::forms::MsgIcon::Exclamation);
    return false;
}

}  // namespace orvane
