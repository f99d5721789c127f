// The read-only slip views offscreen: an own-shop slip's lines five at a
// time, the reasons a slip may not change, a relay slip's group, partner
// shop and send lock (kept after a print), the send of a slip already sent,
// and the prints of the stored slip from the live file or the archive.

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "app/core/records/slip_records.h"
#include "app/slip_edit/slip_ment.h"
#include "app/slip_entry/slip_services.h"
#include "platform/forms/control_names.h"
#include "platform/forms/control_text.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/screen.h"
#include "slip_edit_fixture.h"

namespace {

using namespace orvane;
using slip_edit_fixture::Slip_Edit;
namespace pf = platform::forms;

class Brows_View_Test : public Slip_Edit {
protected:
    void TearDown() override {
        Installed_Slip_Services() = {};
        Slip_Edit::TearDown();
    }
    pf::Screen* view(const char* name) { return pf::Screen::find_screen(name); }
    // Passing an index of zero or more reads one element of a control array, and -1 reads the
    // single control. A missing control records a failure naming it and yields an empty string, so
    // the test goes on to its other checks.
    std::string shown(pf::Screen* v, std::string_view name, int index = -1) {
        QWidget* w = index < 0 ? v->control(name) : v->control(name, index);
        EXPECT_NE(w, nullptr) << name;
        return w ? pf::control_text(w) : std::string();
    }
    // isVisibleTo measures visibility against the screen, so a caption counts as shown even when
    // the offscreen window itself is not; a control that does not exist counts as hidden.
    bool visible_in(pf::Screen* v, std::string_view name) {
        QWidget* w = v->control(name);
        return w && w->isVisibleTo(v);
    }
    // The print prints nothing and keeps what it was asked.
    std::vector<std::string>& record_prints() {
        // Slip_Save_Rec is read when the stub is called, so each entry holds the slip number,
        // print kind and archive flag in force at that print. Returning an empty string counts as
        // a print without error, as the correction tests show when the answer is cleared.
        Installed_Slip_Services().Print_Slip = [this] {
            prints.push_back(std::to_string(Slip_Save_Rec.DNO) + " kind " + std::to_string(Slip_Save_Rec.Print_Kind) +
                             " archived " + std::to_string(Slip_Save_Rec.Archived));
            return std::string();
        };
        return prints;
    }
    // Entries stay in call order across every view the test opens, so one list can check the
    // prints of two slips in sequence.
    std::vector<std::string> prints;
};

TEST_F(Brows_View_Test, OwnShopLinesShowFiveAtATime) {
    const std::int64_t dno = Store(Own_Shop_Slip(), Lines(7));
    // KSHOHO 1 is shown as credit (売掛), and a nonzero SNO is what makes the invoiced caption
    // appear, as the cases in the next test show.
    sql("UPDATE T_URIAGE SET KSHOHO = 1, CNCD = 1, SNO = 3 WHERE DNO = " + std::to_string(dno));
    Slip_Brows_Open(dno);
    settle();
    pf::Screen* v = view("B_Slip_Brows_Jiten");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(shown(v, "In_Dno"), std::to_string(dno));
    EXPECT_EQ(shown(v, "In_Htdate"), "2010年3月20日");
    EXPECT_EQ(shown(v, "In_Kshoho"), "売掛");
    EXPECT_EQ(shown(v, "In_HINSHUNM"), "花束");
    EXPECT_EQ(shown(v, "In_BIKO"), "急ぎ");
    EXPECT_EQ(shown(v, "In_SHOKEI"), "1,500");
    EXPECT_EQ(shown(v, "In_Tani", 0), "束");
    EXPECT_EQ(shown(v, "L_KZKBN", 0), "外税");
    EXPECT_FALSE(v->control("In_SHNAME", 0)->isEnabled()) << "the fields only show";
    auto* scroll = qobject_cast<QScrollBar*>(v->control("VScroll"));
    ASSERT_EQ(scroll->maximum(), 2);
    scroll->setValue(2);
    settle();
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(shown(v, "L_Seq", r), std::to_string(r + 3));
        EXPECT_EQ(shown(v, "In_SHNAME", r), "品" + std::to_string(r + 3));
    }
    // Invoiced, but in a month after the last closed one (February 2010).
    EXPECT_TRUE(visible_in(v, "o_Seikyusumi"));
    EXPECT_FALSE(visible_in(v, "o_Tukisime"));
    EXPECT_FALSE(visible_in(v, "o_Kako"));
    for (const char* locked : {"B1", "B2", "B4", "B5"}) EXPECT_FALSE(v->control(locked)->isEnabled()) << locked;
}

TEST_F(Brows_View_Test, LockCaptionsSayWhyTheSlipMayNotChange) {
    struct Case {
        const char* what;
        bool archived;
        int kshoho;
        const char* htdate;
        int sno;
        bool tukisime, seikyusumi, kako;
    };
    // With February 2010 the last closed month, a January date is closed and a March date is not.
    // An archived cash slip shows only the archive caption, while an archived credit slip with an
    // invoice number shows the closed and invoiced captions instead.
    const Case cases[] = {
        {"invoiced credit slip of a closed month", false, 1, "2010-01-31", 5, true, true, false},
        {"credit slip in the last closed month", false, 1, "2010-02-28", 0, true, false, false},
        {"credit slip of the month after", false, 1, "2010-03-01", 0, false, false, false},
        {"archived cash slip", true, 0, "2009-05-01", 0, false, false, true},
        {"archived credit slip", true, 1, "2009-05-01", 7, true, true, false},
    };
    // Each case adds one to the number first, giving slips 501 to 505, so every open loads a slip
    // that no earlier case used.
    std::int64_t dno = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++dno;
        const std::string row = "INSERT INTO T_URIAGE (DNO, URKBN, KSHOHO, HTDATE, SNO) VALUES (" +
                                std::to_string(dno) + ", 0, " + std::to_string(c.kshoho) + ", '" + c.htdate + "', " +
                                std::to_string(c.sno) + ")";
        // Archived cases write the row only to the archive file, so the view must find those slips
        // there.
        c.archived ? sql_old(row) : sql(row);
        Slip_Brows_Open(dno);
        settle();
        pf::Screen* v = view("B_Slip_Brows_Jiten");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(shown(v, "In_Dno"), std::to_string(dno)) << "a new view for each slip";
        EXPECT_EQ(visible_in(v, "o_Tukisime"), c.tukisime);
        EXPECT_EQ(visible_in(v, "o_Seikyusumi"), c.seikyusumi);
        EXPECT_EQ(visible_in(v, "o_Kako"), c.kako);
        // A slip without lines has fewer lines than rows, so the scroll bar has no range.
        EXPECT_EQ(qobject_cast<QScrollBar*>(v->control("VScroll"))->maximum(), 0);
        EXPECT_EQ(shown(v, "In_SHNAME", 0), "") << "a slip without lines shows empty rows";
    }
}

TEST_F(Brows_View_Test, RelayGroupPartnerAndTheSendLockThatAPrintKeeps) {
    const std::int64_t parent = Store(Relay_Slip(2));
    Slip_Fields child_fields = Relay_Slip(2);
    child_fields.set("In_UCHINO", std::to_string(parent));
    // The partner code matches no member, so every partner field below is expected to be empty.
    child_fields.set("In_Youcd", "99999999");  // no such member
    const std::int64_t child = Store(child_fields);
    // Setting the parent's group number to its own number marks it as the group's head, which is
    // why its view later hides In_UCHINO.
    sql("UPDATE T_URIAGE SET UCHINO = DNO WHERE DNO = " + std::to_string(parent));
    record_prints();

    // The child, opened while the relay upload screen is not open.
    Slip_Brows_Open(child);
    settle();
    pf::Screen* v = view("B_Slip_Brows_JFTD");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle().toStdString(), " 売上照会");
    EXPECT_EQ(shown(v, "In_UCHINO"), std::to_string(parent));
    EXPECT_TRUE(visible_in(v, "o_Ikenatukai"));
    EXPECT_EQ(shown(v, "In_KIN"), "10,500");
    EXPECT_EQ(shown(v, "In_JTesu"), "525");
    EXPECT_EQ(shown(v, "In_Shokeihi"), "300");
    EXPECT_EQ(shown(v, "L_TANI"), "個");
    for (const char* partner : {"o_Younm", "o_Youaddr", "o_Youtel", "o_Youfax"})
        EXPECT_EQ(shown(v, partner), "") << partner;
    EXPECT_FALSE(v->control("B1")->isEnabled()) << "sent only while the upload screen is open";
    // B4 prints kind 1 and B3 prints kind 0, as the expected list at the end shows; neither click
    // may enable B1.
    pf::click_control(*v, "B4");
    settle();
    EXPECT_FALSE(v->control("B1")->isEnabled()) << "the lock holds after a print";
    EXPECT_TRUE(v->control("B3")->isEnabled());
    EXPECT_FALSE(v->control("B2")->isEnabled());

    // The parent, opened while the relay upload screen is open.
    auto* upload = new pf::Screen("J_Hachu_Upload");
    upload->load();
    Slip_Brows_Open(parent);
    settle();
    EXPECT_EQ(pf::Screen::find_screen("B_Slip_Brows_JFTD") == v, false) << "the view is built anew";
    v = view("B_Slip_Brows_JFTD");
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(visible_in(v, "In_UCHINO")) << "the group's parent hides its own number";
    EXPECT_FALSE(visible_in(v, "L_UCHINO"));
    EXPECT_EQ(shown(v, "o_Younm"), "花のアトリエ");
    EXPECT_TRUE(v->control("B1")->isEnabled());
    pf::click_control(*v, "B3");
    settle();
    EXPECT_TRUE(v->control("B1")->isEnabled());
    EXPECT_EQ(prints, (std::vector<std::string>{std::to_string(child) + " kind 1 archived 0",
                                                std::to_string(parent) + " kind 0 archived 0"}));
    upload->unload();
}

TEST_F(Brows_View_Test, ASentSlipAsksBeforeItsGroupIsSentAgain) {
    const std::int64_t dno = Store(Relay_Slip(1));
    // A send date marks the slip as already sent, and a group number of 0 means it has no parent,
    // so the selection is made by the slip's own number.
    sql("UPDATE T_URIAGE SET SSDATE = '2010-03-10', UCHINO = 0 WHERE DNO = " + std::to_string(dno));
    std::vector<std::int64_t> selected;
    int sent = 0;
    Installed_Slip_Services().JFTD_Hachu_Upload_Select = [&selected](std::int64_t n) {
        selected.push_back(n);
        return true;
    };
    // The selection finds the slip as the view showed it.
    Installed_Slip_Services().JFTD_Hachu_Upload_Chosen = [dno] {
        // The chosen state repeats the send date the view showed, so the selection agrees with the
        // view and the question is about the earlier send.
        return std::vector<Relay_Slip_State>{{dno, platform::db::Null{}, std::string("2010-03-10")}};
    };
    Installed_Slip_Services().JFTD_Hachu_Upload = [&sent] { ++sent; };
    Installed_Slip_Services().JFTD_Hachu_Upload_Leave_Out = [](const std::vector<std::int64_t>& slips) {
        ADD_FAILURE() << "the group holds no other slip to send without " << slips.size();
    };
    auto* upload = new pf::Screen("J_Hachu_Upload");
    upload->load();
    Slip_Brows_Open(dno);
    settle();
    pf::Screen* v = view("B_Slip_Brows_JFTD");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(shown(v, "L_SSDATE"), "10/03/10");
    // Button 1 is いいえ and button 0 is はい. The question appears both times and the slip is selected
    // both times, but the upload runs only after はい.
    for (int answer : {1, 0}) {  // いいえ, then はい
        pf::DialogScript script;
        std::string question;
        script.act([&](QWidget& dialog) {
            question = pf::control_text(pf::find_control(&dialog, "lblMessageCaption"));
            pf::click_control(dialog, "cmdButtons(" + std::to_string(answer) + ")");
        });
        pf::click_control(*v, "B1");
        settle();
        EXPECT_EQ(question, "次の伝票はJFTDに送信済です。\n伝票番号: " + std::to_string(dno) +
                                "（JFTD伝票番号 なし）\nもう一度送信すると、JFTDで二重の注文になります。\n"
                                "送信済ですが宜しいですか？");
    }
    EXPECT_EQ(selected, (std::vector<std::int64_t>{dno, dno})) << "the slip's own number: it has no parent";
    EXPECT_EQ(sent, 1) << "only after はい";
    upload->unload();
}

TEST_F(Brows_View_Test, AnArchivedSlipPrintsFromTheArchive) {
    // Slip 700 is written only to the archive file, so the view and its print must both read from
    // there.
    sql_old("INSERT INTO T_URIAGE (DNO, URKBN, KSHOHO, HTDATE, CNNAME) VALUES (700, 0, 0, '2009-05-01', '古い客')");
    sql_old(
        "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANI, TANKA, KIN, KZKBN) VALUES "
        "(700, 1, '昔の花', 2, 1, 500, 1000, 0)");
    record_prints();
    Slip_Brows_Open(700);
    settle();
    pf::Screen* v = view("B_Slip_Brows_Jiten");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(shown(v, "In_CNNAME"), "古い客");
    EXPECT_EQ(shown(v, "In_SHNAME", 0), "昔の花");
    // TANI 1 is shown by its name from the live file's unit master, since the archive row holds
    // only the code.
    EXPECT_EQ(shown(v, "In_Tani", 0), "個") << "names from the live file's masters";
    EXPECT_EQ(shown(v, "In_KIN", 0), "1,000");
    pf::click_control(*v, "B3");
    settle();
    EXPECT_EQ(prints, std::vector<std::string>{"700 kind 0 archived 1"});
    // EXIT unloads the view, so a later lookup by name finds no screen.
    pf::click_control(*v, "EXIT");
    settle();
    EXPECT_EQ(view("B_Slip_Brows_Jiten"), nullptr);
}

}  // namespace
