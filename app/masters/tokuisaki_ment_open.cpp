#include "app/masters/tokuisaki_ment_open.h"

#include "app/core/data/database_paths.h"
#include "app/core/records/customer_records.h"
#include "app/core/screens/pending_screen.h"
#include "app/masters/tokuisaki_load.h"
#include "platform/forms/screen.h"

namespace orvane {

namespace {

std::function<void()>& ment_show() {
    static std::function<void()> installed;
    return installed;
}

Tokuisaki_As_Shown& as_shown() {
    static Tokuisaki_As_Shown shown;
    return shown;
}

std::function<void(std::int64_t)>& motocho_build() {
    static std::function<void(std::int64_t)> installed;
    return installed;
}

}  // namespace

void Set_Tokuisaki_Ment_Show(std::function<void()> show) { ment_show() = std::move(show); }

void Set_Motocho_Data_Create(std::function<void(std::int64_t code)> build) { motocho_build() = std::move(build); }

const Tokuisaki_As_Shown& Tokuisaki_Ment_As_Shown() { return as_shown(); }

void Motocho_Rebuild(std::int64_t code) {
    if (motocho_build()) motocho_build()(code);
}

void Tokuisaki_Ment_Open(std::int64_t code, int mode) {
    if (code == 0) return;
    // Read first: a change made between the two reads counts as made since
    // the screen showed the customer, and its save refuses it.
    as_shown() = Tokuisaki_As_Shown_Read(Data_Db(), code);
    Tokuisaki_Load(code);
    if (Tokuisaki_Rec.Found != -1) return;
    // One detail screen at a time, always started afresh for the customer.
    if (platform::forms::Screen* open = platform::forms::Screen::find_screen("B_Tokuisaki_Ment")) open->unload();
    Tokuisaki_Rec.Edit_Mode = mode;
    Motocho_Rebuild(code);
    if (ment_show()) {
        ment_show()();
    } else {
        Pending_Screen_Show("B_Tokuisaki_Ment", "得意先詳細");
    }
}

}  // namespace orvane
