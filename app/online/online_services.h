#pragma once
// What the online part gives the rest of the program at start-up.

namespace orvane {

// Installs the start-up's services: the recovery of a swap of received
// databases cut off by a crash (Received_Swap_Recover, its message shown
// before the databases are opened), then the removal of the copies in Temp
// a support download killed before its swap made
// (Support_Download_Leftovers_Remove, copies it cannot tell kept and the
// shop told so in a message box) and of a crashed dictionary update's
// working copy (Zip_Update_Leftovers_Remove); and the version
// check i_UpdateChk,
// shown while the automatic version check of the settings is on
// (Autocheck 0) and an update server is set up; without one the check
// asks nobody and writes one line to the log.
void Online_Install();

}  // namespace orvane
