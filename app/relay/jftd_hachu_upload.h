#pragma once
// The relay send: the ticked rows of the upload work table go to the relay
// site as one XML-RPC request, after the user has answered the matrix
// card, and the site's answer is written back onto the slips.
//
// The request is written to hachu.xml in the JFTD folder (readable by the
// owner only, as it holds the relay password) and removed once posted; the
// reply is kept beside it as hachu-response.xml. Every outcome is shown:
// sent ("データを送信しました。"), refused for data errors, an authentication
// error (with the choice to answer a new card and send again), and every
// failure of the network, the site or its reply, after which the slips
// stay unsent and the program goes on.
//
// While the site is asked, the "送信中" notice covers the program (the
// windows stay painted) and no second send can start. An "OK" whose results
// do not match the orders one to one is no plain success: the slips without
// a result are named (and logged) and listed in hachu-unconfirmed.txt, and
// a later send holding one of them asks before it sends it again.

#include <string>

namespace orvane {

void JFTD_Hachu_Upload();

// The reply copy's name for a request file: its extension replaced by
// "-response.xml" ("hachu.xml" gives "hachu-response.xml").
std::string Hachu_Response_Name(const std::string& request_file);

}  // namespace orvane
