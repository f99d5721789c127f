// Two terminals on one shop: the correction screen of this process holds a
// slip while another terminal (a forked process with a Temp.Mdb of its own,
// running the program's own routines) corrects it, deletes it, or closes its
// month. The screen's save and delete then write nothing, the other clerk's
// work stays as it is, and this clerk reads why; read back with the sqlite3
// shell.

#include <QAbstractButton>
#include <functional>
#include <string>

#include "app/core/data/database_paths.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/masters/todoke_save.h"
#include "app/receivables/urikake_close.h"
#include "app/slip_edit/slip_as_shown.h"
#include "app/slip_edit/slip_ment.h"
#include "app/slip_edit/slip_update.h"
#include "platform/forms/control_names.h"
#include "slip_edit_fixture.h"
#include "testsupport/shop/other_terminal.h"

namespace {

using namespace orvane;
using slip_edit_fixture::Slip_Edit;
namespace pf = platform::forms;

// What another terminal does to slip `dno` while this one shows it.
using Other_Work = std::function<void(std::int64_t dno)>;

class Two_Terminals : public Slip_Edit {
protected:
    // A credit slip of customer 1, delivered on 10 March 2010 (the month
    // after the last closed one).
    static Slip_Fields Credit_Slip() {
        Slip_Fields f = Own_Shop_Slip();
        f.set("In_CNCD", "1");
        f.set("In_CNNAME", "鈴木一郎");
        f.set("In_KSHOHO", "1");
        f.set("In_SKHOHO", "1");
        f.set("In_KZHOHO", "1");
        f.set("In_SIME", "20");
        f.set("In_HTDATE", 2, "10");
        return f;
    }

    // Slip `f` with 3 lines stored while February 2010 is the last closed
    // month, in the settings row as in this terminal's settings.
    std::int64_t Store_With_February_Closed(const Slip_Fields& f) {
        sql("DELETE FROM M_SYSTEM; INSERT INTO M_SYSTEM (GTDATE) VALUES ('2010-02-01')");
        System_Rec.GTDATE = std::chrono::year{2010} / 2 / 1;
        return Store(f, Lines(3));
    }

    static void Corrects(std::int64_t dno) {
        Slip_Fields f = Own_Shop_Slip();
        f.set("In_TDNAME", "佐藤次郎");
        Slip_Save_Rec.DNO = dno;
        Slip_Save_Rec.URKBN = 0;
        Slip_Save_Rec.Todoke_Mode = 2;
        Slip_Save_Rec.Tokuisaki_Mode = 2;
        Slip_Update(f, Lines(3));
    }
    static void Deletes(std::int64_t dno) { Slip_Delete(dno); }
    // The month-end close of March 2010; it also moves the cash slips of
    // December 2009 and before into the archive.
    static void Closes_The_Month(std::int64_t) {
        if (!Urikake_Close().empty()) throw std::runtime_error("the month was not closed");
    }

    void other_terminal(const Other_Work& work, std::int64_t dno) {
        ASSERT_EQ(0, testsupport::other_terminal_run(other.path(), [&] { work(dno); }));
    }

    // The slip as the sqlite3 shell reads it: "TDNAME|HTTIME|lines", or ""
    // when DATA.mdb no longer holds it.
    std::string stored(std::int64_t dno) const {
        const std::string n = std::to_string(dno);
        return sql("SELECT TDNAME || '|' || HTTIME || '|' || (SELECT COUNT(*) FROM T_URIAGES WHERE DNO = " + n +
                   ") FROM T_URIAGE WHERE DNO = " + n);
    }

    testsupport::TempDir other{"other-terminal"};
};

// A message as the shop reads it, whatever lines the balloon broke it into.
std::string unbroken(std::string text) {
    std::erase(text, '\n');
    return text;
}

struct Case {
    const char* what;
    std::function<Slip_Fields()> slip;
    Other_Work other;
    std::string refused;         // the message this clerk reads
    const char* stored_after;    // the slip in DATA.mdb afterwards
    const char* archived_after;  // the number of archived copies
};

// The correction typed on this screen is not saved over what the other
// terminal did, nor does it bring a deleted or archived slip back.
TEST_F(Two_Terminals, TheCorrectionIsNotSavedOverWhatTheOtherTerminalDidSinceTheScreenShowedTheSlip) {
    const Case cases[] = {
        {"corrected", Own_Shop_Slip, Corrects, Slip_Corrected_Since_Message, "佐藤次郎|午前中|3", "0"},
        {"deleted", Own_Shop_Slip, Deletes, Slip_Vanished_Message, "", "0"},
        {"its month closed", Credit_Slip, Closes_The_Month, Slip_Month_Closed_Message, "山田花子|午前中|3", "0"},
        {"archived by the month-end close",
         [] {
             Slip_Fields f = Own_Shop_Slip();
             f.set("In_HTDATE", 0, "09");
             f.set("In_HTDATE", 1, "12");
             return f;
         },
         Closes_The_Month, Slip_Archived_Since_Message, "", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t dno = Store_With_February_Closed(c.slip());
        ASSERT_NE(Open(dno), nullptr);
        set("In_HTTIME", "夕方");
        other_terminal(c.other, dno);

        std::string message;
        {
            pf::DialogScript script;
            Confirm(script);
            Balloon(script, message);
            Click("B1");
            EXPECT_EQ(script.unanswered(), 0u);
        }
        EXPECT_EQ(unbroken(message), unbroken(c.refused));
        EXPECT_EQ(stored(dno), c.stored_after);
        EXPECT_EQ(sql_old("SELECT COUNT(*) FROM T_URIAGE WHERE DNO = " + std::to_string(dno)), c.archived_after);
        ASSERT_NE(screen(), nullptr) << "the screen stays with the clerk's correction";
        EXPECT_EQ(text("In_HTTIME"), "夕方");
        screen()->unload();
        settle();
    }
}

// Neither is the slip deleted over what the other terminal did: a slip
// corrected since is kept with that correction, a closed month's credit
// slip stays, and one deleted meanwhile is named rather than passed over.
TEST_F(Two_Terminals, TheDeleteActsOnlyOnTheSlipAsTheScreenShowedIt) {
    const Case cases[] = {
        {"corrected", Own_Shop_Slip, Corrects, Slip_Delete_Corrected_Since_Message, "佐藤次郎|午前中|3", "0"},
        {"deleted", Own_Shop_Slip, Deletes, Slip_Deleted_Since_Message, "", "0"},
        {"its month closed", Credit_Slip, Closes_The_Month, Slip_Month_Closed_Message, "山田花子|午前中|3", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t dno = Store_With_February_Closed(c.slip());
        ASSERT_NE(Open(dno), nullptr);
        other_terminal(c.other, dno);

        std::string message;
        {
            pf::DialogScript script;
            script.act([](QWidget& dialog) { pf::click_control(dialog, "cmdButtons(0)"); });  // はい
            Balloon(script, message);
            Click("B2");
            EXPECT_EQ(script.unanswered(), 0u);
        }
        EXPECT_EQ(unbroken(message), unbroken(c.refused));
        EXPECT_EQ(stored(dno), c.stored_after);
        ASSERT_NE(screen(), nullptr);
        screen()->unload();
        settle();
    }
}

// The correction names destination 7 (its address differs from the
// master's); while the save options are open, the other terminal corrects
// that destination, deletes it, or replaces it (deleted, and its code
// registered again as someone else). Whether the clerk chose to change the
// master or to leave it, neither the slip nor the master is written over
// that, and no slip is stored with a code that names nobody or someone else.
TEST_F(Two_Terminals, NoCorrectionIsSavedOverOrWithAMasterAnotherTerminalChangedDeletedOrReplaced) {
    struct Master_Case {
        const char* what;
        int option;  // In_Td chosen: 1 change the master, -1 as preselected (not needed)
        void (*other)(std::int64_t);
        const char* done;          // what the other terminal did, as the clerk reads it
        const char* master_after;  // destination 7's name and address, "" when gone
    };
    const Master_Case cases[] = {
        {"corrected, the master to be changed", 1,
         [](std::int64_t) {
             Todoke_Update(7, {"山田商店", "", "", "", "", "", ""});
         },
         "変更", "山田商店|"},
        {"deleted, the master left as it is", -1, [](std::int64_t) { Todoke_Delete(7); }, "削除", ""},
        {"replaced, the master left as it is", -1,
         [](std::int64_t) {
             Todoke_Delete(7);
             Todoke_Insert(7, {"別人", "", "札幌市南区1", "", "", "", ""});
         },
         "変更", "別人|札幌市南区1"},
    };
    for (const Master_Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM M_TODOKE; INSERT INTO M_TODOKE (TDCD, TDNAME, TDZIP, TDADDR, TDTEL1, TDTEL2, TDTEL3) "
            "VALUES (7, '山田花子', '060-0007', '札幌市北区7', '011', '777', '7777')");
        const std::int64_t dno = Store(Own_Shop_Slip(), Lines(3));
        ASSERT_NE(Open(dno), nullptr);
        set("In_TDCD", "7");
        set("In_TDADDR", "札幌市北区8");
        std::string message;
        {
            pf::DialogScript script;
            script.act([&](QWidget& options) {
                other_terminal(c.other, dno);
                if (c.option >= 0) pf::find_control_as<QAbstractButton>(&options, "In_Td", c.option)->click();
                pf::click_control(options, "B1");
            });
            Balloon(script, message);
            Click("B1");
            EXPECT_EQ(script.unanswered(), 0u);
        }
        EXPECT_EQ(unbroken(message), std::string("届け先ﾏｽﾀ（ｺｰﾄﾞ 7）は、画面に表示した後に他の端末で") + c.done +
                                         "されました。訂正していません。もう一度確かめてから訂正してください。");
        EXPECT_EQ(sql("SELECT TDNAME || '|' || TDADDR FROM M_TODOKE WHERE TDCD = 7"), c.master_after);
        EXPECT_EQ(sql("SELECT TDCD || '|' || TDADDR FROM T_URIAGE WHERE DNO = " + std::to_string(dno)),
                  "0|札幌市北区7");
        ASSERT_NE(screen(), nullptr);
        screen()->unload();
        settle();
    }
}

// A relay slip to partner shop 12345678 is corrected; while the save
// options are open, the other terminal's member-list update replaces the
// list without that shop. The correction is not stored with a partner shop
// the relay network no longer lists; the clerk reads which, and the slip
// stays as it was stored.
TEST_F(Two_Terminals, NoRelaySlipIsCorrectedToAPartnerShopTheMemberListNoLongerHolds) {
    const std::int64_t dno = Store(Relay_Slip(1));
    ASSERT_NE(Open(dno), nullptr);
    set("In_HTTIME", "夕方");
    std::string message;
    {
        pf::DialogScript script;
        script.act([&](QWidget& options) {
            other_terminal(
                [](std::int64_t) {
                    Jftd_Db().execute_script(
                        "DELETE FROM M_JFTD_MEIBO; "
                        "INSERT INTO M_JFTD_MEIBO (会員店コード, 会員店名) VALUES ('23456789', '花の店みどり');");
                },
                dno);
            pf::click_control(options, "B1");
        });
        Balloon(script, message);
        Click("B1");
        EXPECT_EQ(script.unanswered(), 0u);
    }
    EXPECT_EQ(unbroken(message),
              "相手店（ｺｰﾄﾞ 12345678）は、画面に表示した後に他の端末で会員名簿から削除されました。訂正していません。"
              "もう一度確かめてから訂正してください。");
    EXPECT_EQ(sql("SELECT HTTIME || '|' || YOUCD FROM T_URIAGE WHERE DNO = " + std::to_string(dno)), "午前中|12345678");
    ASSERT_NE(screen(), nullptr) << "the screen stays with the clerk's correction";
    EXPECT_EQ(text("In_HTTIME"), "夕方");
}

// The slip list showed a slip as one that may change; before the clerk
// picks it, the other terminal closes its month, moves it into the archive
// or deletes it. The pick opens it read-only, or names it as deleted,
// rather than opening a correction that could not be saved (or nothing).
TEST_F(Two_Terminals, APickedSlipThatMayNoLongerChangeOpensReadOnlyOrIsNamed) {
    struct Open_Case {
        const char* what;
        std::function<Slip_Fields()> slip;
        Other_Work other;
        bool view;  // opened read-only; else named as deleted
    };
    const Open_Case cases[] = {
        {"its month closed", Credit_Slip, Closes_The_Month, true},
        {"archived",
         [] {
             Slip_Fields f = Own_Shop_Slip();
             f.set("In_HTDATE", 0, "09");
             f.set("In_HTDATE", 1, "12");
             return f;
         },
         Closes_The_Month, true},
        {"deleted", Own_Shop_Slip, Deletes, false},
    };
    std::vector<std::int64_t> viewed;
    Set_Slip_Brows_View([&viewed](bool) { viewed.push_back(Slip_Brows_Rec.DNO); });
    for (const Open_Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t dno = Store_With_February_Closed(c.slip());
        other_terminal(c.other, dno);
        viewed.clear();
        pf::DialogScript script;
        Open(dno);
        EXPECT_EQ(screen(), nullptr) << "no correction screen";
        if (c.view) {
            EXPECT_EQ(viewed, std::vector<std::int64_t>{dno});
            EXPECT_EQ(script.shown().size(), 0u);
        } else {
            EXPECT_TRUE(viewed.empty());
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown()[0].text, Slip_Deleted_Message);
        }
    }
}

// The screen holds the slip as its own save left it: a second save from
// the same screen is no "correction by another terminal".
TEST_F(Two_Terminals, ASaveHoldsTheSlipAsTheScreensOwnSaveLeftIt) {
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(3));
    Slip_As_Shown shown = Slip_As_Shown_Read(Data_Db(), dno);
    Slip_Fields f = Own_Shop_Slip();
    Slip_Save_Rec.DNO = dno;
    Slip_Save_Rec.URKBN = 0;
    Slip_Save_Rec.Todoke_Mode = 2;
    Slip_Save_Rec.Tokuisaki_Mode = 2;
    f.set("In_HTTIME", "夕方");
    Slip_Update(f, Lines(3), std::nullopt, &shown);
    f.set("In_HTTIME", "夜");
    Slip_Update(f, Lines(2), std::nullopt, &shown);
    Close_Databases();
    EXPECT_EQ(stored(dno), "山田花子|夜|2");

    other_terminal(Corrects, dno);
    EXPECT_THROW(Slip_Update(f, Lines(2), std::nullopt, &shown), Slip_Refused);
    Close_Databases();
    EXPECT_EQ(stored(dno), "佐藤次郎|午前中|3");
}

}  // namespace
