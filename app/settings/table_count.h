#pragma once
// The registered-data counts and dictionary dates of the settings screen's
// information pages: customers and destinations of DATA.mdb; slips,
// payments and invoices of DATA.mdb, of OldDATA.mdb and their sum; the day
// of the last member-list import (JFTD.mdb) and of the postal dictionary
// (Zip.mdb).

#include <cstdint>
#include <optional>
#include <string>

namespace platform::forms {
class Screen;
}

namespace orvane {

struct Data_Counts {
    std::int64_t customers = 0, destinations = 0;
    std::int64_t slips_new = 0, slips_old = 0;
    std::int64_t payments_new = 0, payments_old = 0;
    std::int64_t invoices_new = 0, invoices_old = 0;
    // "yyyy/m/d" of the first VER row; nothing when the table has no row.
    std::optional<std::string> jftd_version, zip_version;
};

// Reads the counts from the database files of the run.
Data_Counts Data_Counts_Read();
// A count as the boxes show it: "1,234 件", "0 件".
std::string Count_Text(std::int64_t count);

// Fills the boxes of the settings screen (TOKUISAKI, TODOKESAKI, URIAGEN,
// URIAGEO, URIAGET, NYUKINN/O/T, SEIKYUN/O/T, JFTDVER, ZIPVER); a version
// box whose table has no row keeps its text. A file that cannot be read
// ends the program through the fatal-error report.
void Table_Count(platform::forms::Screen& settings);

}  // namespace orvane
