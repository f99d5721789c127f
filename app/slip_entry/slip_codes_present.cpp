#include "app/slip_entry/slip_codes_present.h"

#include <string>

#include "app/core/messages/changed_since.h"
#include "app/core/values/value_routines.h"
#include "app/slip_entry/jftd_meibo_name.h"
#include "app/slip_entry/slip_check_rules.h"
#include "app/slip_entry/slip_insert.h"

namespace orvane {

namespace {

struct Code_Field {
    std::string_view kind;  // Master_Get's
    std::string_view name;  // what the shop calls it
};

void refuse_if_gone(const Code_Field& c, const std::string& code, std::string_view verb) {
    if (Is_Blank(code) || !Master_Unknown(c.kind, code)) return;
    // A closing day is not deleted but no longer offered.
    throw Slip_Refused(Code_Changed_Since_Message(c.name, Trim_Text(code), verb, c.kind == "SIME" ? "変更" : "削除"));
}

// The partner shop of a relay slip, in the member directory as it is now:
// the member list may have been replaced without it meanwhile.
void refuse_if_left_the_directory(const std::string& youcd, std::string_view verb) {
    if (Is_Blank(youcd) || !Jftd_Meibo_Name(youcd).empty()) return;
    throw Slip_Refused(Code_Changed_Since_Message("相手店", Trim_Text(youcd), verb, "会員名簿から削除"));
}

constexpr Code_Field Kshoho{"KSHOHO", "回収方法"}, Skhoho{"SKHOHO", "請求方法"}, Sime{"SIME", "締日"},
    Hinshu{"HINSHU", "品種"}, Yoto{"YOTO", "用途"}, Tani{"TANI", "単位"}, Kzkbn{"KZKBN", "課税区分"};

}  // namespace

void Slip_Codes_Refuse_Gone(const Slip_Fields& f, const Meisai_Array& lines, std::int64_t kind, std::string_view verb) {
    refuse_if_gone(Kshoho, f.text("In_KSHOHO"), verb);
    if (To_Long(f.text("In_KSHOHO")) == 1) {
        refuse_if_gone(Skhoho, f.text("In_SKHOHO"), verb);
        refuse_if_gone(Sime, f.text("In_SIME"), verb);
    }
    refuse_if_gone(Hinshu, f.text("In_HINSHU"), verb);
    refuse_if_gone(Yoto, f.text("In_YOTO"), verb);
    if (kind == 0) {
        // The lines the insert stores, with the codes the check looked up.
        for (const Meisai_Rec& m : lines) {
            if (Trim_Text(m.SHNAME).empty() && m.KIN == 0) continue;
            refuse_if_gone(Tani, m.TANI, verb);
            if (m.KIN != 0) refuse_if_gone(Kzkbn, m.KZKBN, verb);
        }
    } else if (kind == 1 || kind == 2) {
        refuse_if_gone(Tani, f.text("In_JTANI"), verb);
        refuse_if_left_the_directory(f.text("In_Youcd"), verb);
    }
}

}  // namespace orvane
