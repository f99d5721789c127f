#pragma once
// Earlier runs kept the relay sends without a known outcome per terminal,
// as hachu-unconfirmed.txt in the program folder's JFTD folder (one slip
// number a line), while the slips lie in DATA.mdb, which several terminals
// may share. At start the list is carried into DATA.mdb's record of such
// sends (J_HACHU_MIKAKUNIN), where every terminal sees it, and the file is
// removed.

#include <filesystem>

#include "platform/db/database.h"

namespace orvane {

// Each slip number of the list, and of the newer list left in
// "hachu-unconfirmed.txt.part" by a program ended before it renamed it,
// gets a row, as a send that has ended, unless it has one already or its
// slip holds a result of the site (SSDATE set); lines that are no slip
// number are logged and passed over. One transaction (DbError when it
// fails, the files then stay for the next start); the files go after the
// commit, and the log names the slips carried from each.
void Relay_Send_Record_Carry_Over(platform::db::Database& data, const std::filesystem::path& jftd_folder);

}  // namespace orvane
