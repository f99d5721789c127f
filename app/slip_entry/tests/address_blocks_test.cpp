// The destination and orderer blocks: lookups by code, postal code and
// address, the clear, copy and search buttons, and the pickers they open.
#include "slip_blocks_fixture.h"

#include <QPushButton>

#include "app/core/records/customer_records.h"
#include "app/core/records/zip_records.h"
#include "app/slip_entry/b_slip_todoke.h"
#include "app/slip_entry/b_slip_tokuisaki.h"
#include "platform/forms/control_text.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/grid.h"

namespace {

namespace pf = platform::forms;
using slip_fixture::Slip_Blocks;
using namespace orvane;

// Adds helpers that address the fixture's controls by name.
class Address_Blocks : public Slip_Blocks {
protected:
    // settle() runs after the click so the work the button starts is finished before the test
    // checks the screen.
    void click(std::string_view name) {
        static_cast<QPushButton*>(control(name))->click();
        settle();
    }
    void set(std::string_view name, std::string_view value) { pf::set_control_text(control(name), std::string(value)); }
    std::vector<std::string> texts(std::initializer_list<const char*> names) const {
        std::vector<std::string> out;
        for (const char* n : names) out.push_back(text(n));
        return out;
    }
};

// The names are in the order the expectations list them; the destination has In_TDBIKO, which the
// orderer lacks, so the lists hold 8 and 7 names.
const std::initializer_list<const char*> Destination = {"In_TDCD",   "In_TDNAME", "In_TDZIP",  "In_TDADDR",
                                                        "In_TDTEL1", "In_TDTEL2", "In_TDTEL3", "In_TDBIKO"};
const std::initializer_list<const char*> Orderer = {"In_CNCD",   "In_CNNAME", "In_CNZIP", "In_CNADDR",
                                                    "In_CNTEL1", "In_CNTEL2", "In_CNTEL3"};

TEST_F(Address_Blocks, ADestinationCodeFillsTheWholeBlock) {
    enter_field("In_TDCD", -1, "10");
    // Code 10 fills all eight destination fields, the remark included.
    EXPECT_EQ(texts(Destination), (std::vector<std::string>{"10", "山田花子", "100-0001", "東京都千代田区千代田1", "03",
                                                            "5555", "0001", "リボン付き"}));
    // An unknown code keeps what the block holds.
    enter_field("In_TDCD", -1, "99");
    EXPECT_EQ(text("In_TDNAME"), "山田花子");
    // Leaving the code unchanged looks nothing up.
    set("In_TDNAME", "書き換え");
    // Focus enters and leaves the code with its text unchanged, so the name set by hand must
    // survive.
    focus("In_TDCD");
    focus("In_TDNAME");
    EXPECT_EQ(text("In_TDNAME"), "書き換え");
}

TEST_F(Address_Blocks, ACustomerCodeFillsTheOrdererAndItsTerms) {
    enter_field("In_CNCD", -1, "1");
    EXPECT_EQ(texts(Orderer),
              (std::vector<std::string>{"1", "青木商事", "150-0001", "東京都渋谷区神宮前1-1", "03", "1234", "5678"}));
    // Customer 1 brings its payment terms too, and its closing day field is locked.
    EXPECT_EQ(text("In_KSHOHO"), "1");
    EXPECT_EQ(text("In_SIME"), "25");
    EXPECT_EQ(text("L_SIME"), "25日");
    EXPECT_FALSE(control("In_SIME")->isEnabled());

    // Code 0 only re-decides what can be typed: name and terms stay.
    enter_field("In_CNCD", -1, "0");
    EXPECT_EQ(text("In_CNNAME"), "青木商事");
    EXPECT_EQ(text("In_SIME"), "25");
    // A blank code lets the terms of a credit slip be typed.
    type("In_CNCD", "");
    pf::set_control_text(control("In_CNCD"), "");
    focus("In_CNNAME");
    EXPECT_TRUE(control("In_SIME")->isEnabled());
}

TEST_F(Address_Blocks, ClearAndCopyButtons) {
    enter_field("In_TDCD", -1, "10");
    click("Tclr");
    // Tclr empties every destination field but the remark, then focuses the code.
    EXPECT_EQ(texts(Destination), (std::vector<std::string>{"", "", "", "", "", "", "", "リボン付き"}));
    EXPECT_EQ(focused(), "In_TDCD");

    enter_field("In_CNCD", -1, "2");
    // Tcpy copies the orderer of customer 2 into the destination without its code.
    click("Tcpy");
    EXPECT_EQ(texts(Destination), (std::vector<std::string>{"", "馬場太郎", "231-0001", "横浜市中区新港1", "045", "222",
                                                            "3333", "リボン付き"}));
    set("In_TDNAME", "  山田 ");
    // Ccpy copies the destination into the orderer with the name trimmed from "  山田 " to "山田" and
    // the code left blank.
    click("Ccpy");
    EXPECT_EQ(text("In_CNCD"), "") << "a copied block is a new one";
    EXPECT_EQ(text("In_CNNAME"), "山田");
    EXPECT_EQ(focused(), "In_CNCD");

    click("Cclr");
    EXPECT_EQ(texts(Orderer), (std::vector<std::string>{"", "", "", "", "", "", ""}));
}

TEST_F(Address_Blocks, TheDestinationPickerFillsOnlyOnAPick) {
    // A lookup made elsewhere left a destination in the shared record.
    set("In_TDNAME", "手入力");
    // The shared record is preset as found with a stale name, so a picker closed without a pick
    // would show it if it were read.
    Todoke_Rec = Todoke_Record{};
    Todoke_Rec.Found = -1;
    Todoke_Rec.TDCD = 10;
    Todoke_Rec.TDNAME = "古い検索";
    {
        pf::DialogScript script;
        // The first script step closes the picker without a pick.
        script.act([](QWidget& w) { static_cast<B_Slip_Todoke&>(w).unload(); });
        click("Tsrc");
        EXPECT_EQ(script.shown().size(), 1u);
    }
    EXPECT_EQ(text("In_TDNAME"), "手入力") << "closed without a pick: the typed block stays";
    // The search button is enabled again once the picker closes.
    EXPECT_TRUE(control("Tsrc")->isEnabled());

    {
        pf::DialogScript script;
        script.act([](QWidget& w) {
            auto& picker = static_cast<B_Slip_Todoke&>(w);
            // The picker filters on a name, is expected to list exactly one row, and that row is
            // picked, giving code 11.
            pf::set_control_text(picker.control("In_Tdname"), "山本");
            picker.Sql_Create();
            ASSERT_EQ(picker.vaSpread1()->MaxRows(), 1);
            emit picker.vaSpread1()->RowPick(1, 1);
        });
        click("Tsrc");
    }
    EXPECT_EQ(text("In_TDCD"), "11");
    EXPECT_EQ(text("In_TDNAME"), "山本一郎");
}

TEST_F(Address_Blocks, TheCustomerPickerFillsTheOrderer) {
    set("In_CNNAME", "手入力");
    // As with the destination, a stale found customer must not reach the block when no pick is
    // made.
    Tokuisaki_Rec.Found = -1;
    Tokuisaki_Rec.TSCD = 2;
    Tokuisaki_Rec.TSNAME = "古い検索";
    {
        pf::DialogScript script;
        script.act([](QWidget& w) { static_cast<B_Slip_Tokuisaki&>(w).unload(); });
        click("CNsrc");
    }
    EXPECT_EQ(text("In_CNNAME"), "手入力");

    {
        pf::DialogScript script;
        script.act([](QWidget& w) {
            auto& picker = static_cast<B_Slip_Tokuisaki&>(w);
            // Filtering on the third phone part gives one customer, whose pick also brings terms
            // 25 with the closing day locked.
            pf::set_control_text(picker.control("In_Tstel3"), "5678");
            picker.Tokuisaki_Sql_Create();
            ASSERT_EQ(picker.vaSpread1()->MaxRows(), 1);
            emit picker.vaSpread1()->RowPick(1, 1);
        });
        click("CNsrc");
    }
    EXPECT_EQ(text("In_CNNAME"), "青木商事");
    EXPECT_EQ(text("In_SIME"), "25");
    EXPECT_FALSE(control("In_SIME")->isEnabled());
}

TEST_F(Address_Blocks, APostalCodeFillsTheAddress) {
    enter_field("In_TDZIP", -1, "100-0001");
    EXPECT_EQ(text("In_TDADDR"), "東京都千代田区千代田");

    // A large office's own code also gives the name.
    enter_field("In_CNZIP", -1, "100-8994");
    EXPECT_EQ(text("In_CNADDR"), "東京都中央区八重洲一丁目");
    EXPECT_EQ(text("In_CNNAME"), "東京中央郵便局");

    // An earlier office name never reaches a block whose code is not
    // looked up.
    set("In_TDNAME", "山田");
    // The zip record is preset with an office name; the plain 1000001 fills only the address, so
    // the name typed stays.
    Zip_Rec.Office_Name = "東京中央郵便局";
    enter_field("In_TDZIP", -1, "1000001");
    EXPECT_EQ(text("In_TDNAME"), "山田");
    EXPECT_EQ(text("In_TDADDR"), "東京都千代田区千代田");

    // Unchanged or blank postal codes look nothing up.
    set("In_TDADDR", "");
    focus("In_TDZIP");
    focus("In_TDNAME");
    EXPECT_EQ(text("In_TDADDR"), "");
}

}  // namespace
