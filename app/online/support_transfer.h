#pragma once
// The support transfer of the settings screen: the shop's two business
// databases (DATA.mdb and OldDATA.mdb) sent to the maker's server for the
// support desk, and the copies it returns taken back in their place.
//
// Each direction asks three times (a warning beside S8 or S9, the agree
// button of its box, a final question), needs the shop's member code, tells
// the desk by mail, and moves both files over FTP with the support account,
// over TLS with the server's certificate checked. The files must be free
// (nobody else working on them); they are held against every other user
// while they move. A download (support_download.h) counts the room it takes
// on each disk before anything is written, keeps compacted copies of the
// current files in the Temp folder, fetches the new ones beside the live
// files and puts both in place only when both are whole databases; the
// settings are then loaded again. A failure leaves the live files as they
// were and nothing the transfer made.

#include <chrono>
#include <string>

#include "app/online/support_mails.h"

class QWidget;

namespace orvane {

class Support_Box;

// BOPEN of the settings screen `screen`: takes the cover (the frame BOPEN
// stands on) off the support buttons for this showing of the screen.
void Support_Open(QWidget& screen);

// S8 and S9: the warning question beside the button; unless the answer is
// "いいえ", the box of that direction.
void Support_Upload_Ask(QWidget& screen);
void Support_Download_Ask(QWidget& screen);

// SU1 of a box: the transfer, from the final question to the closing of
// the box.
void Support_Transfer_Run(Support_Box& box);

// "[n]text", CR LF and the description; without a text of the direction's
// table "[n]" and the description; nothing for 0.
std::string Support_Error_Message(Support_Direction direction, long number, const std::string& description);

}  // namespace orvane
