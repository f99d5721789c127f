#pragma once
// The registered-data counts and dictionary dates of the settings screen's
// information pages: customers and destinations of DATA.mdb; slips,
// payments and invoices of DATA.mdb, of OldDATA.mdb and their sum; the day
// of the last member-list import (JFTD.mdb) and of the postal dictionary
// (Zip.mdb).
//
// Each file is read on its own: a file that is missing or damaged leaves
// its boxes empty and is named to the user, and the rest is shown. The
// screen stays usable, so that the buttons which can repair a file (the
// live update, the change of the database folder) can still be reached.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::forms {
class Screen;
}

namespace orvane {

struct Data_Counts {
    // Nothing when the file of the count could not be read.
    std::optional<std::int64_t> customers, destinations;
    std::optional<std::int64_t> slips_new, slips_old;
    std::optional<std::int64_t> payments_new, payments_old;
    std::optional<std::int64_t> invoices_new, invoices_old;
    // "yyyy/m/d" of the first VER row; nothing when the table has no row (the
    // box keeps its text); empty when the file could not be read, and for a
    // postal dictionary without any postal code, which has no edition to
    // show whatever VER says.
    std::optional<std::string> jftd_version, zip_version;
    // The file names ("JFTD.mdb") that could not be read, in reading order.
    std::vector<std::string> unreadable;
};

// Reads the counts from the database files of the run. Never throws for a
// database file: what failed is written to the log and named in
// `unreadable`.
Data_Counts Data_Counts_Read();
// A count as the boxes show it: "1,234 件", "0 件".
std::string Count_Text(std::int64_t count);
// What the user is told when files could not be read (empty for none).
std::string Unreadable_Text(const std::vector<std::string>& files);

// Fills the boxes of the settings screen (TOKUISAKI, TODOKESAKI, URIAGEN,
// URIAGEO, URIAGET, NYUKINN/O/T, SEIKYUN/O/T, JFTDVER, ZIPVER); a version
// box whose table has no row keeps its text. Boxes of a file that cannot
// be read are emptied, a total with them, and the error box above the
// screen's tab strip names the files.
void Table_Count(platform::forms::Screen& settings);

}  // namespace orvane
