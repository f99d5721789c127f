#pragma once
// The relay send: the ticked rows of the upload work table go to the relay
// site as one XML-RPC request, after the user has answered the matrix
// card, and the site's answer is written back onto the slips.
//
// The request is written to hachu.xml in the JFTD folder (readable by the
// owner only, as it holds the relay password) and removed once posted; the
// reply is kept beside it as hachu-response.xml (hachu_send.h). Every
// outcome is shown: sent ("データを送信しました。"), refused for data
// errors, an authentication error (with the choice to answer a new card and
// send again), a failure after which the slips are certainly unsent, and
// an outcome the program cannot know (a time-out, a cut connection, a
// reply that cannot be read, an "OK" that does not name every slip), after
// which the shop is asked to look on the site. The program goes on.
//
// While the site is asked, the "送信中" notice covers the program (the
// windows stay painted) and no second send can start. A slip whose earlier
// send has no known outcome (recorded in DATA.mdb, hachu_unconfirmed.h)
// goes again only after the user, asked and named the slip, says so.

namespace orvane {

void JFTD_Hachu_Upload();

}  // namespace orvane
