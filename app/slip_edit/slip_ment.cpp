/*
 * Opens a stored slip read-only or for correction, and hooks these openers into the menu, the
 * relay screens and the slip entry. Both look the slip up by number in DATA.mdb, then in
 * OldDATA.mdb when its path is set, and fill Slip_Brows_Rec or Slip_Save_Rec before any screen
 * appears. Slip_Ment_Open passes a slip that may no longer change to Slip_Brows_Open, so the
 * correction screen is shown only for a live slip outside a closed month.
 */
#include "app/slip_edit/slip_ment.h"

#include <exception>
#include <optional>
#include <string>

#include "app/core/data/database_paths.h"
#include "app/core/messages/error_description.h"
#include "app/core/messages/messages_after_transaction.h"
#include "app/core/records/slip_records.h"
#include "app/core/screens/menu_entries.h"
#include "app/core/screens/screen_routines.h"
#include "app/relay/relay_slip_view.h"
#include "app/slip_edit/b_copy_list.h"
#include "app/slip_edit/b_slip_brows_jftd.h"
#include "app/slip_edit/b_slip_brows_jiten.h"
#include "app/slip_edit/b_slip_list.h"
#include "app/slip_edit/b_slip_ment.h"
#include "app/slip_edit/slip_as_shown.h"
#include "app/slip_edit/slip_update.h"
#include "app/slip_entry/slip_services.h"
#include "platform/db/database.h"
#include "platform/forms/screen.h"
#include "platform/log/log.h"

namespace orvane {

namespace db = platform::db;
namespace pf = platform::forms;

namespace {

struct Slip_Key {
    std::int64_t dno = 0;
    int urkbn = 0;
    std::int64_t uchino = 0;
};

// The first row with DNO n gives the key; no row means this file does not hold the slip.
std::optional<Slip_Key> key_of(db::Database& file, std::int64_t n) {
    for (const db::Row& row : file.query("SELECT DNO, URKBN, UCHINO FROM T_URIAGE WHERE DNO = ?", {n}))
        return Slip_Key{row.integer("DNO"), static_cast<int>(row.integer("URKBN")), row.integer("UCHINO")};
    return std::nullopt;
}

std::function<void(bool)>& brows_view() {
    static std::function<void(bool)> show;
    return show;
}

void unload_if_loaded(const char* name) {
    if (pf::Screen* screen = pf::Screen::find_screen(name)) screen->unload();
}

}  // namespace

void Slip_Brows_Open(std::int64_t n) {
    Slip_Brows_Rec_Clear();
    // The record is already cleared here, so n = 0 leaves an empty record rather than the previous
    // slip's.
    if (n == 0) return;
    std::optional<Slip_Key> key = key_of(Data_Db(), n);
    if (!key && !OldData_Mdb_Path.empty()) {
        key = key_of(OldData_Db(), n);
        if (key) Slip_Brows_Rec.Archived = 1;
    }
    if (!key) return;
    Slip_Brows_Rec.DNO = key->dno;
    Slip_Brows_Rec.URKBN = key->urkbn;
    Slip_Brows_Rec.UCHINO = key->uchino;
    // Reads as (loaded and relay) ? 0 : -1, so an own-shop slip, or any slip while J_Hachu_Upload
    // is closed, gets -1.
    Slip_Brows_Rec.Send_Locked = Form_Loaded("J_Hachu_Upload") && key->urkbn != 0 ? 0 : -1;
    // The view is always built anew.
    unload_if_loaded("B_Slip_Brows_Jiten");
    unload_if_loaded("B_Slip_Brows_JFTD");
    const bool relay = Slip_Brows_Rec.URKBN != 0;
    // With a hook set, no screen is built here and the hook is told only the relay flag; the
    // slip's key stays in Slip_Brows_Rec.
    if (brows_view()) {
        brows_view()(relay);
        return;
    }
    pf::Screen* view = relay ? static_cast<pf::Screen*>(new B_Slip_Brows_JFTD) : new B_Slip_Brows_Jiten;
    Slip_List_Front_When_Closed(view);
    view->load();
    view->show_modeless();
    view->activate();
}

void Slip_Ment_Open(std::int64_t n) {
    // Returns before anything is cleared, so n = 0 leaves Slip_Save_Rec as it was.
    if (n == 0) return;
    Slip_Save_Rec_Clear();
    Slip_Save_Rec.DNO = n;
    std::optional<Slip_Key> key;
    try {
        key = key_of(Data_Db(), n);
        // What the list showed may have changed since: a slip an invoice or a
        // month-end close took into the archive, or a credit slip whose month
        // was closed, opens read-only; a deleted one is named.
        if (!key && !(!OldData_Mdb_Path.empty() && key_of(OldData_Db(), n))) {
            Message_Box_After_Transaction(Slip_Deleted_Message, "伝票修正", pf::MsgIcon::Exclamation);
            return;
        }
        // With no key here the archive holds the slip. Slip_Brows_Open runs inside the try, so its
        // database failures end in the same message box.
        if (!key || Slip_In_Closed_Month_Now(Data_Db(), n)) return Slip_Brows_Open(n);
    } catch (const std::exception& e) {
        Message_Box_After_Transaction("伝票を読み込めませんでした。\r\n\r\n" + Error_Description(e, "slip_edit"),
                                      "伝票修正", pf::MsgIcon::Exclamation);
        return;
    }
    Slip_Save_Rec.URKBN = key->urkbn;
    // Example: a slip 105 with UCHINO 100 gets Send_Dno 100, while a slip with UCHINO 0 is sent
    // under its own number.
    Slip_Save_Rec.Send_Dno = key->uchino == 0 ? key->dno : key->uchino;
    B_Slip_Ment_Show(n);
}

void Set_Slip_Brows_View(std::function<void(bool relay)> show) { brows_view() = std::move(show); }

void Slip_Edit_Install() {
    Set_Relay_Slip_View([](std::int64_t dno) { Slip_Brows_Open(dno); });
    Set_Menu_Opener(Menu_Slip_List, B_Slip_List_Show);
    Installed_Slip_Services().B_Copy_List = B_Copy_List::Show;
    Set_Slip_List_Refresh([] {
        if (B_Slip_List* list = B_Slip_List::Loaded()) list->Refresh_In_Place();
    });
}

}  // namespace orvane
