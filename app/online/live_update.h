#pragma once
// The live update of the settings screen's S5 button ("LIVE UPDATE"): asks
// the update server which update files are newer than what is installed,
// then offers each kind in a fixed order and runs the worker of each kind
// the user accepts.

#include <optional>
#include <string>
#include <vector>

#include "platform/clock/clock.h"

class QWidget;

namespace platform::net {
class FtpClient;
struct FtpEntry;
}  // namespace platform::net

namespace orvane {

// What the check found on the server.
struct Live_Update_Found {
    bool postal = false;   // ken_all.lzh later than the dictionary's VER
    bool program = false;  // orvane.exe later than the installed program
    bool related = false;
    bool forms = false;
    bool databases = false;
    platform::clock::DateTime zip_listing_date{};  // of ken_all.lzh
    // Names as the listing gives them, in listing order.
    std::vector<std::string> Update_Programs;
    std::vector<std::string> Update_Forms;
    std::vector<std::string> Update_Dbs;

    bool any() const { return postal || program || related || forms || databases; }
};

// The most entries one list holds (its count is a 16-bit number).
inline constexpr std::size_t Update_List_Limit = 32767;

// The date of the installed dictionary: Version of the first row of VER in
// Zip.mdb. A dictionary whose VER has no row or cannot be read (Zip.mdb
// missing or not of its schema), or whose Version is no date or lies more
// than a day ahead of the clock, counts as older than any archive (and is
// logged): the update that mends it is offered, and the other files are
// still looked for.
platform::clock::DateTime Zip_Dictionary_Version();

// The date a dictionary's Version holds: a date and time, or a date alone;
// nothing for a text that is neither.
std::optional<platform::clock::DateTime> Zip_Edition_Date(const std::string& version);

// Classifies the entries of a listing of "/" by the listing rules against
// the installed files (`zip_version` for the dictionary), at `now`. A name
// that is no plain file name is passed over. Failures raise FtpError (a
// date that does not convert, a local file whose time cannot be read, an
// overflowing list).
Live_Update_Found Live_Update_Classify(const std::vector<platform::net::FtpEntry>& entries,
                                       const platform::clock::DateTime& now,
                                       const platform::clock::DateTime& zip_version);

// Lists "/" with the update account and classifies the entries at the
// program's now; failures raise FtpError.
Live_Update_Found Live_Update_Check(platform::net::FtpClient& ftp, const platform::clock::DateTime& zip_version);

// The whole operation of S5, on the settings screen `screen`; questions
// and messages appear beside its S5 button. The closing message of a kind
// is shown only when its worker put everything in place.
void Live_Update_Run(QWidget& screen);

}  // namespace orvane
