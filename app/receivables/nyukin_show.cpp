#include "app/receivables/nyukin_show.h"

#include <exception>

#include "app/core/data/database_paths.h"
#include "app/core/messages/error_description.h"
#include "app/core/records/payment_records.h"
#include "app/receivables/b_nyukin_ment.h"
#include "platform/db/database.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace orvane {
namespace db = platform::db;

namespace {

bool can_open(int mode, std::int64_t tscd, std::int64_t nno, Nyukin_Source source) {
    if (!Data_Db().scalar("SELECT 1 FROM M_TOKUISAKI WHERE TSCD = ?", {tscd})) return false;
    if (mode != 2) return true;
    // An archived payment is looked up in the archive only: a current
    // payment that happens to bear its number is another payment.
    db::Database& file = source == Nyukin_Source::Archive ? OldData_Db() : Data_Db();
    return file.scalar("SELECT 1 FROM T_NYUKIN WHERE NNO = ?", {nno}).has_value();
}

}  // namespace

void Nyukin_Show(int mode, std::int64_t tscd, std::int64_t nno, Nyukin_Source source) {
    Nyukin_Rec_Clear();
    try {
        if (!can_open(mode, tscd, nno, source)) return;
    } catch (const std::exception& e) {
        platform::log::write("receivables", std::string("Nyukin_Show: ") + e.what());
        platform::forms::message_box(std::string("入金を開けませんでした。\r\n") + Error_Description(e, "receivables"),
                                     platform::forms::MsgButtons::Ok, "入金", platform::forms::MsgIcon::Exclamation);
        return;
    }
    Nyukin_Rec.Mode = mode;
    Nyukin_Rec.TSCD = tscd;
    Nyukin_Rec.NNO = nno;
    Nyukin_Rec.Done = 0;
    (new B_Nyukin_Ment(source))->show_modal();
}

}  // namespace orvane
