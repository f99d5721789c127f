#pragma once
// A new installation's DATA.mdb and JFTD.mdb in a temporary folder, "today"
// 15 March 2010, the shop's settings, and two complete slips as their
// screen texts (an own-shop and a relay order) for the checks and the
// insert, without a screen.

#include <gtest/gtest.h>

#include <string>

#include "app/slip_entry/meisai_lines.h"
#include "app/slip_entry/slip_insert_fields.h"
#include "testsupport/testsupport.h"

namespace slip_store {

class Slip_Store : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One value through the sqlite3 shell, an independent reader of the file.
    std::string sql(const std::string& statement) const;
    // The complete slips.
    static orvane::Slip_Fields Own_Shop_Slip();
    static orvane::Meisai_Array Own_Shop_Lines();
    static orvane::Slip_Fields Relay_Slip();

    testsupport::TempDir dir;
    std::string data_path;
};

}  // namespace slip_store
