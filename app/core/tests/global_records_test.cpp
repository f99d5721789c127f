// The clear routines: what each resets and what it deliberately keeps.

#include <gtest/gtest.h>

#include <string>

#include "app/core/records/customer_records.h"
#include "app/core/records/payment_records.h"
#include "app/core/records/relay_records.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/core/records/zip_records.h"

namespace {

using namespace orvane;

// Clear resets the lookup flag, the code, the name, the balance and INITZANFLG, but PTNNO,
// PTNNAME, COMMENT and KSITE keep the values set before it. Found starts at -1 so that its return
// to 0 shows Clear wrote it rather than leaving it alone.
TEST(GlobalRecords, TokuisakiClearKeepsTheLayoutNoteAndTerm) {
    Tokuisaki_Rec.Found = -1;
    Tokuisaki_Rec.TSCD = 12;
    Tokuisaki_Rec.TSNAME = "山田";
    Tokuisaki_Rec.ZAN = 5000;
    Tokuisaki_Rec.INITZANFLG = "200904";
    Tokuisaki_Rec.PTNNO = 3;
    Tokuisaki_Rec.PTNNAME = "標準２頁伝票";
    Tokuisaki_Rec.COMMENT = "note";
    Tokuisaki_Rec.KSITE = 30;
    Tokuisaki_Rec_Clear();
    EXPECT_EQ(Tokuisaki_Rec.Found, 0);
    EXPECT_EQ(Tokuisaki_Rec.TSCD, 0);
    EXPECT_EQ(Tokuisaki_Rec.TSNAME, "");
    EXPECT_EQ(Tokuisaki_Rec.ZAN, 0);
    EXPECT_EQ(Tokuisaki_Rec.INITZANFLG, "");
    EXPECT_EQ(Tokuisaki_Rec.PTNNO, 3);
    EXPECT_EQ(Tokuisaki_Rec.PTNNAME, "標準２頁伝票");
    EXPECT_EQ(Tokuisaki_Rec.COMMENT, "note");
    EXPECT_EQ(Tokuisaki_Rec.KSITE, 30);
}

// Clear empties only indices 0 through 6 of Zip_List and Addr_List. Entries from 7 upward keep
// their text even though Count drops to 0, so code that reads the lists past Count after a Clear
// still finds the older candidates. The loop writes indices 0 to 69, so both lists hold at least
// 70 entries.
TEST(GlobalRecords, ZipClearLeavesTheOlderCandidatesBeyondSeven) {
    Zip_Rec.Chosen = -1;
    Zip_Rec.Count = 40;
    Zip_Rec.Mark_Row = 5;
    Zip_Rec.Office_Name = "本社";
    for (int i = 0; i < 70; ++i) {
        // i % 10 gives the last digit, so entry 69 ends in 9. That is the value the last check
        // reads back.
        Zip_Rec.Zip_List[i] = "100-000" + std::to_string(i % 10);
        Zip_Rec.Addr_List[i] = "住所" + std::to_string(i);
    }
    Zip_Rec_Clear();
    EXPECT_EQ(Zip_Rec.Chosen, 0);
    EXPECT_EQ(Zip_Rec.Count, 0);
    EXPECT_EQ(Zip_Rec.Mark_Row, 0);
    EXPECT_EQ(Zip_Rec.Office_Name, "");
    for (int i = 0; i <= 6; ++i) {
        EXPECT_EQ(Zip_Rec.Zip_List[i], "") << i;
        EXPECT_EQ(Zip_Rec.Addr_List[i], "") << i;
    }
    EXPECT_EQ(Zip_Rec.Addr_List[7], "住所7");
    EXPECT_EQ(Zip_Rec.Addr_List[39], "住所39");
    EXPECT_EQ(Zip_Rec.Zip_List[69], "100-0009");
}

// Kno, INSTALL_DATE, GTDATE and Autocheck survive Clear. Tax, Taxkbn, the Logo entry, KshohoNm and
// JTESU go back to zero or empty.
TEST(GlobalRecords, SystemClearKeepsTheFourFieldsTheLoadAlwaysSets) {
    System_Rec.Kno = 2;
    System_Rec.Tax = 0.08;
    System_Rec.Taxkbn = 1;
    System_Rec.Logo[3] = "shop";
    System_Rec.KshohoNm = "売掛";
    System_Rec.INSTALL_DATE = Date(std::chrono::year(2009), std::chrono::month(4), std::chrono::day(1));
    System_Rec.GTDATE = Date(std::chrono::year(2010), std::chrono::month(1), std::chrono::day(1));
    System_Rec.Autocheck = 1;
    System_Rec.JTESU = 525;
    System_Rec_Clear();
    EXPECT_EQ(System_Rec.Kno, 2);
    EXPECT_EQ(System_Rec.INSTALL_DATE, Date(std::chrono::year(2009), std::chrono::month(4), std::chrono::day(1)));
    EXPECT_EQ(System_Rec.GTDATE, Date(std::chrono::year(2010), std::chrono::month(1), std::chrono::day(1)));
    EXPECT_EQ(System_Rec.Autocheck, 1);
    EXPECT_EQ(System_Rec.Tax, 0);
    EXPECT_EQ(System_Rec.Taxkbn, 0);
    EXPECT_EQ(System_Rec.Logo[3], "");
    EXPECT_EQ(System_Rec.KshohoNm, "");
    EXPECT_EQ(System_Rec.JTESU, 0);
}

TEST(GlobalRecords, TheOtherClearsResetEveryField) {
    // The braces fill the fields in declaration order. After each Clear only a leading field and a
    // later one are checked, as samples of the whole record.
    Todoke_Rec = {1, -1, 9, "a", "b", "c", "d", "e", "f", "g"};
    Todoke_Rec_Clear();
    EXPECT_EQ(Todoke_Rec.Edit_Mode, 0);
    EXPECT_EQ(Todoke_Rec.TDCD, 0);
    EXPECT_EQ(Todoke_Rec.TDBIKO, "");

    // Brace initialisation rejects a narrowing constant, so DNO must be able to hold 2210040001,
    // which is above the 32-bit signed maximum.
    Slip_Save_Rec = {-1, 2210040001, 1, 2210040001, 1, 2, 3, 1, 2};
    Slip_Save_Rec_Clear();
    EXPECT_EQ(Slip_Save_Rec.DNO, 0);
    EXPECT_EQ(Slip_Save_Rec.Uchiwake_Mode, 0);

    Slip_Brows_Rec = {19040001, 1, 1, 19040001, -1};
    Slip_Brows_Rec_Clear();
    EXPECT_EQ(Slip_Brows_Rec.DNO, 0);
    EXPECT_EQ(Slip_Brows_Rec.Send_Locked, 0);

    Browser_Rec = {4, "file", 19040001, "1234567"};
    Browser_Rec_Clear();
    EXPECT_EQ(Browser_Rec.Mode, 0);
    EXPECT_EQ(Browser_Rec.Relay_Order_No, "");

    Nyukin_Rec = {2, 15, 7, -1};
    Nyukin_Rec_Clear();
    EXPECT_EQ(Nyukin_Rec.Done, 0);
    EXPECT_EQ(Nyukin_Rec.NNO, 0);

    // Meibo_Rec is set field by field rather than with braces. After Clear, Caller_Form also reads
    // as null.
    Meibo_Rec.Younm = "花屋";
    Meibo_Rec.Todoke_Addr = "東京";
    Meibo_Rec_Clear();
    EXPECT_EQ(Meibo_Rec.Younm, "");
    EXPECT_EQ(Meibo_Rec.Todoke_Addr, "");
    EXPECT_TRUE(Meibo_Rec.Caller_Form.isNull());
}

}  // namespace
