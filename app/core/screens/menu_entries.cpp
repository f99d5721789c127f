/*
 * A fixed table of twelve menu entries, with an opener slot per entry that other parts install.
 * Opening an entry runs its installed opener or falls back to a pending screen carrying the
 * entry's screen name. Closing unloads every loaded screen named in the entry's closes list,
 * except for the slip entry, which is hidden.
 */
#include "app/core/screens/menu_entries.h"

#include <stdexcept>
#include <string>

#include "app/core/screens/pending_screen.h"
#include "platform/forms/screen.h"

namespace orvane {
namespace {

using platform::forms::Screen;

const std::array<Menu_Entry, Menu_Count>& entries() {
    // The row order is the index order of the constants: row 0 is the sales-slip entry
    // (Menu_Slip_Entry) and row 1 the captionless Menu_Unused.
    static const std::array<Menu_Entry, Menu_Count> table = {{
        {"売上入力", "B_Slip_Main", {"B_Slip_Main"}},
        {"", "", {}},
        {"売上一覧", "B_Slip_List", {"B_Slip_List"}},
        {"JFTD取引", "J_List", {"J_Slip_Main", "J_Hachu_Upload", "J_List"}},
        {"請求処理", "B_Seikyu", {"B_Seikyu", "B_Seikyu_List"}},
        {"入金処理", "B_Nyukin", {"B_Nyukin", "B_Nyukin_List"}},
        {"月末処理", "B_Urikake_List", {"B_Urikake_List"}},
        {"回収管理", "B_MiKaishu_List", {"B_MiKaishu_List", "B_KaishuYotei_List"}},
        {"得意先", "B_Tokuisaki_List", {"B_Tokuisaki_List"}},
        {"届け先", "B_Todoke_List", {"B_Todoke_List"}},
        {"販促帳票", "B_Print_Main", {"B_Print_Main"}},
        {"運用環境", "F_System", {"F_System"}},
    }};
    return table;
}

std::array<std::function<void()>, Menu_Count>& openers() {
    // Every slot starts empty, which Menu_Screen_Open treats as "no screen yet".
    static std::array<std::function<void()>, Menu_Count> installed;
    return installed;
}

void check_index(int index) {
    // Any index outside 0 to Menu_Count−1, Menu_None included, throws std::out_of_range.
    if (index < 0 || index >= Menu_Count) throw std::out_of_range("no menu entry " + std::to_string(index));
}

// Every loaded screen of that name; one that refuses to go stays.
void unload_all(std::string_view name) {
    for (Screen* s : Screen::loaded_screens()) {
        if (s->name() == name) s->unload();
    }
}

}  // namespace

const Menu_Entry& Menu_Entry_At(int index) {
    check_index(index);
    return entries()[index];
}

void Set_Menu_Opener(int index, std::function<void()> opener) {
    check_index(index);
    openers()[index] = std::move(opener);
}

void Menu_Screen_Open(int index) {
    const Menu_Entry& entry = Menu_Entry_At(index);
    // The index is checked first, so a bad index still throws before this early return.
    if (index == Menu_Unused) return;
    if (index == Menu_Slip_Entry) {
        // A hidden slip screen is shown again instead of reopened, keeping what was typed in it.
        if (Screen* slip = Screen::find_screen(entry.screen)) {
            slip->show_modeless();
            slip->activate();
            return;
        }
    }
    if (openers()[index]) {
        openers()[index]();
    } else {
        Pending_Screen_Show(entry.screen, entry.caption);
    }
}

void Menu_Screens_Close(int index, bool unload_slip_entry) {
    // Tested before Menu_Entry_At, which would throw for −1.
    if (index == Menu_None) return;
    const Menu_Entry& entry = Menu_Entry_At(index);
    for (std::string_view name : entry.closes) {
        if (index == Menu_Slip_Entry && !unload_slip_entry) {
            // Only the first screen find_screen returns for each name is hidden.
            if (Screen* slip = Screen::find_screen(name)) slip->hide();
        } else {
            unload_all(name);
        }
    }
}

}  // namespace orvane
