#pragma once
// The relay member-list download of the settings screen's S7 button
// ("J名簿更新"): member.csv fetched from the update server into the Temp
// folder and handed to the member import, whose date the screen shows.

#include <optional>
#include <string>

#include "app/core/values/value.h"

class QWidget;

namespace orvane {

// Runs the download on the settings screen `screen`: messages appear
// beside its S7 button, and the date of the import is written into its box
// JFTDVER as "yyyy/m/d", followed by the "up to date" message. A download
// that fails is reported as every FTP failure and changes nothing (nothing
// is returned). An import that fails has shown its own message and
// returns the zero date (1899/12/30), which is shown and returned like any
// other date.
std::optional<Date> Member_List_Download(QWidget& screen);

// "yyyy/m/d" without leading zeros (2009/4/1).
std::string Date_Slashed(const Date& date);

}  // namespace orvane
