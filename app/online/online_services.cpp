/*
 * Registers two start-up callbacks with the program services. The first is an interrupted-work
 * recovery that repairs a cut-off swap of received databases and then clears leftovers in Temp.
 * The second is an update check that opens i_UpdateChk only while the automatic check is on and a
 * server is set up.
 */
#include "app/online/online_services.h"

#include "app/core/data/database_paths.h"
#include "app/core/program/program_services.h"
#include "app/core/records/system_records.h"
#include "app/online/download_leftovers.h"
#include "app/online/i_update_chk.h"
#include "app/online/install_leftovers.h"
#include "app/online/received_databases.h"
#include "app/online/update_server.h"
#include "app/online/zip_dict_update.h"
#include "platform/forms/message_box.h"
#include "platform/log/log.h"

namespace orvane {

void Online_Install() {
    Set_Interrupted_Work_Recovery([] {
        // The swap is repaired and its message shown before Temp is cleaned; the support-download
        // cleanup is given the same two database paths.
        const std::optional<std::string> told = Received_Swap_Recover({Data_Mdb_Path, OldData_Mdb_Path});
        if (told) platform::forms::message_box(*told, platform::forms::MsgButtons::Ok, "確認");
        // Without a Temp folder, only the swap recovery runs.
        if (!Temp_Folder.empty()) {
            const std::optional<std::string> kept =
                Support_Download_Leftovers_Remove(Temp_Folder, {Data_Mdb_Path, OldData_Mdb_Path});
            if (kept) platform::forms::message_box(*kept, platform::forms::MsgButtons::Ok, "確認");
            Zip_Update_Leftovers_Remove(Temp_Folder);
            Download_Leftovers_Remove(Temp_Folder);
            Install_Leftovers_Remove(Temp_Folder,
                                     {Data_Mdb_Path, OldData_Mdb_Path, Jftd_Mdb_Path, Temp_Mdb_Path, Zip_Mdb_Path});
        }
    });
    Set_Update_Check([] {
        // Any nonzero Autocheck turns the check off; only 0 lets it run.
        if (System_Rec.Autocheck != 0) return;
        if (Update_Server_Configured()) {
            i_UpdateChk_Show();
            return;
        }
        // A new installation has no server yet: the start goes on without
        // asking the placeholder, and without a message box.
        platform::log::write("online", std::string("version check skipped: no update server is set up (") +
                                           Update_Server_Key + ", Host)");
    });
}

}  // namespace orvane
