#pragma once
// What the shop reads about a failure of the data layer or of a network
// transfer: a short Japanese description chosen by the failure's kind. The
// library's own English words, the file and the statement go to the
// program's log, never to a screen.

#include <exception>
#include <string>
#include <string_view>

#include "platform/db/database.h"
#include "platform/net/download.h"
#include "platform/net/http.h"

class QWidget;

namespace orvane {

// Another clerk's program holds the data.
inline constexpr std::string_view Data_Busy_Text = "他の端末がデータを使用中です。";

std::string Db_Error_Description(platform::db::DbErrorKind kind);
std::string Net_Error_Description(platform::net::NetFailure failure);
std::string Download_Error_Description(platform::net::DownloadFailure failure);
// By the number of an FTP or mail failure.
std::string Numbered_Error_Description(long number);

// The Japanese description of `e` (a database failure followed by the
// file's name, "（DATA.mdb）"); its English detail is written to the log
// under `area`. An exception of the program's own (its text already meant
// for the shop) keeps its text.
std::string Error_Description(const std::exception& e, std::string_view area);
// The same for the exception being handled (inside a catch block).
std::string Error_Description(std::string_view area);

// True when `e` is a database held by another terminal (or a compaction).
bool Is_Data_Busy(const std::exception& e);

// For the catch block of a routine that writes: when the failure being
// handled is a database held by another terminal, it is logged with `place`,
// the hourglass goes off and the clerk is told in Japanese; true then, and
// the caller keeps its screen as it was so that the work can be saved again.
// False for any other failure, which stays the caller's to handle.
bool Data_Busy_Told(std::string_view place);

}  // namespace orvane
