/*
 * Clears Meibo_Rec and looks up the trimmed code, swallowing failures from both steps. The four
 * labels are filled from Meibo_Rec only when a non-empty name came back, so a member with a blank
 * name also shows empty labels.
 */
#include "app/slip_entry/partner_shop_labels.h"

#include <QLabel>
#include <string>

#include "app/core/messages/ignore_failure.h"
#include "app/core/records/relay_records.h"
#include "app/core/values/value_routines.h"
#include "app/slip_entry/jftd_meibo_name.h"

namespace orvane {

bool Partner_Shop_Show(const Partner_Shop_Labels& labels, std::string_view code) {
    Ignore_Failure([] { Meibo_Rec_Clear(); });
    std::string name;
    Ignore_Failure([&] { name = Jftd_Meibo_Name(Trim_Text(code)); });
    const bool found = !name.empty();
    const auto show = [found](QLabel* label, const std::string& text) {
        label->setText(found ? QString::fromStdString(text) : QString());
    };
    show(labels.o_Younm, Meibo_Rec.Younm);
    show(labels.o_Youaddr, Meibo_Rec.Youaddr);
    show(labels.o_Youtel, Meibo_Rec.Youtel);
    show(labels.o_Youfax, Meibo_Rec.Youfax);
    return found;
}

}  // namespace orvane
