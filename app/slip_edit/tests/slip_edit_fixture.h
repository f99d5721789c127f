#pragma once
// The slip correction on a database of its own: DATA.mdb, OldDATA.mdb,
// Temp.Mdb and JFTD.mdb of a new installation in a temporary folder, with two customers
// (a credit and a cash one), a destination, goods, a relay member shop,
// the shop's settings at 5 percent truncated, "today" 15 March 2010 and
// February 2010 as the last closed month. Slips are stored by the slip
// entry's own insert, then opened on the correction screen shown headless.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "app/slip_edit/b_slip_ment.h"
#include "app/slip_entry/meisai_lines.h"
#include "app/slip_entry/slip_insert_fields.h"
#include "platform/forms/dialog_script.h"
#include "testsupport/testsupport.h"

namespace slip_edit_fixture {

class Slip_Edit : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // One value through the sqlite3 shell, an independent reader of the file.
    std::string sql(const std::string& statement) const;
    std::string sql_old(const std::string& statement) const;

    // Slips as the entry screen stores them (masters left alone).
    static orvane::Slip_Fields Own_Shop_Slip();
    static orvane::Meisai_Array Lines(int count);  // line i: goods "品i", 1 x (i+1)*100, class 2
    static orvane::Slip_Fields Relay_Slip(int kind = 1);
    std::int64_t Store(const orvane::Slip_Fields& fields, const orvane::Meisai_Array& lines = {});

    // Opens slip n on the correction screen and lets it settle; the screen.
    orvane::B_Slip_Ment* Open(std::int64_t n);
    static void settle();

    orvane::B_Slip_Ment* screen() const { return orvane::B_Slip_Ment::Loaded(); }
    QWidget* control(std::string_view name, int index = -1) const;
    std::string text(std::string_view name, int index = -1) const;
    // Writes a field's text as the program does (its change handler runs).
    void set(std::string_view name, std::string_view text, int index = -1) const;
    bool visible(std::string_view name, int index = -1) const;

    // The save options confirmed, with print choice `print` (-1: as offered).
    static void Confirm(platform::forms::DialogScript& script, int print = -1);
    // The error balloon closed, its text kept.
    static void Balloon(platform::forms::DialogScript& script, std::string& message);
    // A button of the screen clicked, and the screen settled.
    void Click(const char* button);

    testsupport::TempDir dir;
    std::string data_path;
};

}  // namespace slip_edit_fixture
