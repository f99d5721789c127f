/*
 * Opens the payment dialog only after checking that what the calling screen showed still exists.
 * missing gives the reason text, or "" when the dialog can open. A reason is logged, shown and
 * reported through Done = -1. A database error is shown and leaves Nyukin_Rec as cleared.
 * Otherwise Nyukin_Rec is filled before B_Nyukin_Ment opens modally and reads it.
 */
#include "app/receivables/nyukin_show.h"

#include <exception>

#include "app/core/data/database_paths.h"
#include "app/core/messages/changed_since.h"
#include "app/core/messages/error_description.h"
#include "app/core/records/payment_records.h"
#include "app/receivables/b_nyukin_ment.h"
#include "platform/db/database.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace orvane {
namespace db = platform::db;

namespace {

// Why the dialog cannot open: "" when it can.
std::string missing(int mode, std::int64_t tscd, std::int64_t nno, Nyukin_Source source) {
    // The customer is always checked in DATA.mdb, whichever file the payment lives in.
    if (!Data_Db().scalar("SELECT 1 FROM M_TOKUISAKI WHERE TSCD = ?", {tscd}))
        return Deleted_Since_Message("この得意先");
    // Only mode 2 refers to a stored payment; other modes need only the customer.
    if (mode != 2) return {};
    // An archived payment is looked up in the archive only: a current
    // payment that happens to bear its number is another payment.
    db::Database& file = source == Nyukin_Source::Archive ? OldData_Db() : Data_Db();
    if (file.scalar("SELECT 1 FROM T_NYUKIN WHERE NNO = ?", {nno})) return {};
    return Done_Since_Message("この入金", "削除されたか、請求締めまたはその取消しで移され");
}

}  // namespace

void Nyukin_Show(int mode, std::int64_t tscd, std::int64_t nno, Nyukin_Source source) {
    // Cleared first, so a refused or failed open leaves no earlier payment's values behind.
    Nyukin_Rec_Clear();
    try {
        if (const std::string why = missing(mode, tscd, nno, source); !why.empty()) {
            platform::log::write("receivables", "Nyukin_Show: customer " + std::to_string(tscd) + ", payment " +
                                                    std::to_string(nno) + ": " + why);
            platform::forms::message_box(why, platform::forms::MsgButtons::Ok, "入金",
                                         platform::forms::MsgIcon::Exclamation);
            // -1 tells the caller to show its rows anew, since what it listed has gone.
            Nyukin_Rec.Done = -1;
            return;
        }
    } catch (const std::exception& e) {
        platform::log::write("receivables", std::string("Nyukin_Show: ") + e.what());
        platform::forms::message_box(std::string("入金を開けませんでした。\r\n") + Error_Description(e, "receivables"),
                                     platform::forms::MsgButtons::Ok, "入金", platform::forms::MsgIcon::Exclamation);
        return;
    }
    Nyukin_Rec.Mode = mode;
    Nyukin_Rec.TSCD = tscd;
    Nyukin_Rec.NNO = nno;
    // Set before the dialog opens; per the header, a write in the dialog turns this to -1.
    Nyukin_Rec.Done = 0;
    (new B_Nyukin_Ment(source))->show_modal();
}

}  // namespace orvane
