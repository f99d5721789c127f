/*
 * Registers handlers for the settings screen's maintenance buttons by name through
 * Set_Settings_Action. Each handler opens its screen over the clicked button's window. The layout
 * handler chooses the layout screen from the delivery-slip form value. The backup handler first
 * closes the slip screen and this program's database connections, then polls whether DATA.mdb is
 * still open elsewhere.
 */
#include "app/settings/maintenance_actions.h"

#include <QWidget>
#include <filesystem>

#include "app/core/data/database_paths.h"
#include "app/core/messages/dialogs.h"
#include "app/core/program/app_path.h"
#include "app/core/records/system_records.h"
#include "app/settings/b_batch.h"
#include "app/settings/database_folder.h"
#include "app/settings/f_backup.h"
#include "app/settings/f_ment.h"
#include "app/settings/f_system.h"
#include "app/settings/f_system_nohinsho.h"
#include "app/settings/f_system_nohinsho2.h"
#include "app/settings/settings_actions.h"
#include "app/settings/table_count.h"
#include "platform/db/database.h"
#include "platform/forms/screen.h"
#include "platform/log/log.h"

namespace orvane {

namespace pf = platform::forms;

namespace {

// How often the backup looks whether another program still has DATA.mdb
// open before it warns.
constexpr int Lock_Tests = 5000;

// Null when no F_System screen is open.
F_System* settings_screen() { return dynamic_cast<F_System*>(pf::Screen::find_screen("F_System")); }

void N1_Click(QWidget& button) {
    const F_System* settings = settings_screen();
    // Prefers the form value in the open settings screen's entry and falls back to the stored
    // System_Rec.
    const std::string screen = Layout_Screen_For(settings ? settings->Entry().NOHINSHO : System_Rec.NOHINSHO);
    if (screen == "F_System_Nohinsho2")
        F_System_Nohinsho2_Show(button.window());
    else if (screen == "F_System_Nohinsho")
        F_System_Nohinsho_Show(button.window());
}

void S1_Click(QWidget& button) {
    const std::string folder = GetAppPath("DbPath");
    if (folder.empty()) {
        std::string message = "ﾃﾞｰﾀﾍﾞｰｽが見つかりません。";
        Err_Dialog_Show(message, &button, Place_Above_Left_Aligned);
    }
    if (pf::Screen* slips = pf::Screen::find_screen("B_Slip_Main")) slips->unload();
    // Our own connections are not another user: they are closed first.
    Close_Databases();
    const std::filesystem::path data = std::filesystem::path(folder) / "DATA.mdb";
    bool in_use = true;
    // Polls up to Lock_Tests times and stops at the first check that finds the file free.
    for (int i = 0; i < Lock_Tests && in_use; ++i) in_use = platform::db::Database::in_use(data);
    if (in_use) {
        platform::log::write("S1", data.string() + " is in use by another program");
        std::string message = "ﾃﾞｰﾀﾍﾞｰｽが使用中です。";
        Err_Dialog_Show(message, &button, Place_Above_Left_Aligned);
    }
    F_Backup_Show(button.window());
}

void S2_Click(QWidget& button) {
    B_Batch_Show(button.window());
    // The data counts are refreshed only when the batch actually ran.
    if (!Batch_Done) return;
    if (pf::Screen* settings = pf::Screen::find_screen("F_System")) Table_Count(*settings);
}

}  // namespace

std::string Layout_Screen_For(int nohinsho) {
    if (nohinsho == -1 || nohinsho == 1) return "F_System_Nohinsho2";
    if (nohinsho == 0) return "F_System_Nohinsho";
    return {};
}

void Maintenance_Actions_Install() {
    Set_Settings_Action("N1", N1_Click);
    Set_Settings_Action("DbBtn", DbBtn_Click);
    Set_Settings_Action("S1", S1_Click);
    Set_Settings_Action("S2", S2_Click);
    Set_Settings_Action("S3", [](QWidget& button) { F_Ment_Show(button.window()); });
}

}  // namespace orvane
