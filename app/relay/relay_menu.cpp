/*
 * Wires the relay client into the program. Menu entry 3 opens J_List_Show, four slip-service hooks
 * point at the JFTD send functions, and the directory search points at J_MEIBO_Show. The hooks
 * hold these values only after this has run.
 */
#include "app/relay/relay_menu.h"

#include "app/core/screens/menu_entries.h"
#include "app/relay/j_list.h"
#include "app/relay/j_meibo.h"
#include "app/relay/jftd_hachu_upload.h"
#include "app/relay/jftd_hachu_upload_select.h"
#include "app/slip_entry/meibo_directory.h"
#include "app/slip_entry/slip_services.h"

namespace orvane {

namespace {
constexpr int Menu_Relay = 3;
}  // namespace

void Relay_Menu_Install() {
    Set_Menu_Opener(Menu_Relay, J_List_Show);
    Slip_Services& slip = Installed_Slip_Services();
    slip.JFTD_Hachu_Upload_Select = JFTD_Hachu_Upload_Select;
    slip.JFTD_Hachu_Upload_Chosen = JFTD_Hachu_Upload_Chosen;
    slip.JFTD_Hachu_Upload_Leave_Out = JFTD_Hachu_Upload_Leave_Out;
    slip.JFTD_Hachu_Upload = JFTD_Hachu_Upload;
    Set_Meibo_Directory_Show(J_MEIBO_Show);
}

}  // namespace orvane
