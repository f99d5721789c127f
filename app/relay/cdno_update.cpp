/*
 * Checks the relay slip number against the shop's member code and checks that the open key is
 * digits only, then writes both into whichever slip screens are loaded and still show the slip
 * asked about. Cdno_Update calls Cdno_Acceptable first, each screen must pass shows_slip before
 * write_into touches it, and an exception from the writes goes to Fatal_Error.
 */
#include "app/relay/cdno_update.h"

#include <QString>
#include <exception>
#include <stdexcept>

#include "app/core/messages/dialogs.h"
#include "app/core/records/system_records.h"
#include "app/core/values/value_routines.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/screen.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

void write_into(pf::Screen& screen, const std::string& cdno, const std::string& kaiji) {
    // In_Cdno is written before In_Kaiji, so a screen without In_Kaiji already holds the new slip
    // number when the exception is thrown.
    for (const auto& [name, value] : {std::pair{"In_Cdno", cdno}, std::pair{"In_Kaiji", kaiji}}) {
        QWidget* field = screen.control(name);
        if (!field) throw std::runtime_error(screen.name() + " has no " + name);
        pf::set_control_text(field, value);
    }
}

bool all_digits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// Whether the screen shows slip `order_no` in its slip-number control.
bool shows_slip(pf::Screen& screen, const char* number, std::int64_t order_no) {
    const QWidget* field = screen.control(number);
    // The trimmed text must equal the plain decimal form of the number: for 123, "123" matches and
    // "0123" does not. An order_no of 0 or less never matches.
    return field && order_no > 0 && Trim_Text(pf::control_text(field)) == std::to_string(order_no);
}

}  // namespace

bool Cdno_Acceptable(const std::string& cdno, const std::string& kaiji) {
    if (Trim_Text(cdno).empty()) return false;
    const std::string member = System_Rec.MECD;
    // For MECD "12345", a cdno of "12345678" passes; an empty MECD refuses every number.
    if (member.empty() || QString::fromStdString(cdno).left(5).toStdString() != member) return false;
    return all_digits(Trim_Text(kaiji));
}

void Cdno_Update(std::int64_t order_no, const std::string& cdno, const std::string& kaiji) {
    if (!Cdno_Acceptable(cdno, kaiji)) return;
    try {
        // Only the key is trimmed: " 042 " is written as "042", while cdno is written exactly as
        // given.
        const std::string key = Trim_Text(kaiji);
        pf::Screen* view = pf::Screen::find_screen("B_Slip_Brows_JFTD");
        if (view && shows_slip(*view, "In_Dno", order_no)) write_into(*view, cdno, key);
        pf::Screen* ment = pf::Screen::find_screen("B_Slip_Ment");
        if (ment && shows_slip(*ment, "L_DNO", order_no)) {
            const QWidget* detail = ment->control("J_Meisai");
            if (detail && detail->isVisibleTo(ment)) write_into(*ment, cdno, key);
        }
    } catch (const std::exception& e) {
        Fatal_Error("Cdno_Update", e.what());
    }
}

}  // namespace orvane
