// What stops a slip print, and what is left afterwards: a form or object
// that is missing, a document that cannot be started, a page that cannot
// be output. The program goes on in every case, with a message.
#include <array>
#include <map>

#include "app/core/data/database_paths.h"
#include "app/core/records/print_records.h"
#include "app/core/records/system_records.h"
#include "app/core/reports/report_draw.h"
#include "app/core/reports/report_error_text.h"
#include "app/slip_print/order_sheet.h"
#include "app/slip_print/print_copy.h"
#include "app/slip_print/slip_document.h"
#include "app/slip_print/slip_main.h"
#include "print_fixture.h"

namespace slip_print_test {
namespace {

using namespace orvane;
namespace pa = platform::automation;

class Print_Failures : public Slip_Print {
protected:
    // A form folder whose colour slip form is in truth the F1 note, and
    // which has no order-sheet form at all.
    void Broken_Forms() {
        const std::filesystem::path folder = dir / "Format";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::filesystem::path(SLIP_FORMS_DIR) / "F1Nohinsho.FVF",
                                   folder / "伝票Color枠.FVF");
        Format_Folder = folder.string() + "/";
    }
    // The slip layout `nohinsho`, every copy of pattern 1 printed as
    // `copy` (DENSHU, TD, CN, KZ, PR_COLOR), and no slip stored yet.
    void Layout_Without_Slips(int nohinsho, const std::array<int, 5>& copy) {
        System_Rec.NOHINSHO = nohinsho;
        Pattern(1, {copy, copy, copy});
        db::Database data(Data_Mdb_Path);
        data.execute("DELETE FROM T_URIAGE");
        data.execute("DELETE FROM T_URIAGES");
    }
    static int Open_Forms() { return Report_Draw->get("FvForms").to_dispatch()->get("Count").to_i4(); }
};

TEST_F(Print_Failures, AMissingObjectOrFormAbandonsTheDocumentWithItsName) {
    Store(Sample_Slip(1, 2));
    Broken_Forms();
    const std::string missing_object = Write_Slip(1);
    EXPECT_NE(missing_object.find("帳票「伝票Color枠.FVF」に項目「S_"), std::string::npos) << missing_object;
    EXPECT_FALSE(std::filesystem::exists(Document("slip.cid")));
    EXPECT_EQ(Open_Forms(), 0);  // closed again

    ASSERT_TRUE(Juhachu_Build(1, false));
    const std::string missing_form = Slip_Document_Write("hachu.cid", "J発注書", Order_Sheet_Pages);
    EXPECT_EQ(missing_form, "帳票「発注書.FVF」を開けません。（ﾌｫｰﾑﾌｧｲﾙが見つかりません。）");
    EXPECT_FALSE(std::filesystem::exists(Document("hachu.cid")));

    // The control is fine afterwards: the next slip prints.
    Format_Folder = std::string(SLIP_FORMS_DIR) + "/";
    EXPECT_EQ(Write_Slip(1), "");
    EXPECT_EQ(Read("slip.cid").size(), 1u);
}

// A colour form whose caption cell of a list is stored as none (a damaged
// file): the print is abandoned with the form, the list and the engine's
// word for a cell that is not there, and the program goes on.
TEST_F(Print_Failures, AListCellTheColourFormStoresNoneOfAbandonsTheDocumentWithItsName) {
    const std::filesystem::path folder = dir / "Format";
    std::filesystem::create_directories(folder);
    const std::filesystem::path formc = std::filesystem::path(ORVANE_BIN_DIR) / "orvane-formc";
    const std::string form = std::string(SLIP_FORMS_DIR) + "/伝票Color枠.FVF";
    std::string source = testsupport::run({formc.string(), "dump", form}).out;
    const std::size_t list = source.find("<FvList Name=\"S_List1\"");
    ASSERT_NE(list, std::string::npos);
    const std::size_t cell = source.find("<Cell Column=\"2\" Row=\"0\"", list);
    ASSERT_NE(cell, std::string::npos);
    source.erase(source.rfind('\n', cell) + 1, source.find('\n', cell) - source.rfind('\n', cell));
    testsupport::write_file(folder / "form.xml", source);
    ASSERT_EQ(testsupport::run(
                  {formc.string(), "compile", (folder / "form.xml").string(), (folder / "伝票Color枠.FVF").string()})
                  .exit_code,
              0);
    Format_Folder = folder.string() + "/";
    Store(Sample_Slip(1, 2));

    EXPECT_EQ(Write_Slip(1),
              "帳票「伝票Color枠.FVF」の項目「S_List1」に値を設定できません。（ｲﾝﾃﾞｯｸｽが有効範囲にありません。）");
    EXPECT_FALSE(std::filesystem::exists(Document("slip.cid")));
    EXPECT_EQ(Open_Forms(), 0);

    Format_Folder = std::string(SLIP_FORMS_DIR) + "/";
    EXPECT_EQ(Write_Slip(1), "");
    EXPECT_EQ(Read("slip.cid").size(), 1u);
}

// A folder whose forms are spelt in lower case ("伝票color枠.fvf") still
// prints the slip.
TEST_F(Print_Failures, AFormSpeltInAnotherCaseIsStillTheForm) {
    const std::filesystem::path folder = dir / "lower";
    std::filesystem::create_directories(folder);
    for (const auto& form : std::filesystem::directory_iterator(SLIP_FORMS_DIR)) {
        std::string name = form.path().filename().string();
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        std::filesystem::copy_file(form.path(), folder / name);
    }
    Format_Folder = folder.string() + "/";
    Store(Sample_Slip(1, 2));
    EXPECT_EQ(Write_Slip(1), "");
    EXPECT_EQ(Read("slip.cid").size(), 1u);
}

TEST_F(Print_Failures, ARefusedStartIsReportedAndNothingIsWritten) {
    // A document still open on the control refuses the next one.
    ASSERT_EQ(Draw_Call("StartDocument", {pa::Variant((dir / "other.cid").string()), pa::Variant("x")}), 0);
    Store(Sample_Slip(1, 1));
    bool ran = false;
    const std::string result = Slip_Document_Write("slip.cid", "納品書", [&] {
        ran = true;
        return std::string();
    });
    EXPECT_EQ(result, Report_Error_Text(-2));
    EXPECT_FALSE(result.empty());
    EXPECT_FALSE(ran);
    EXPECT_FALSE(std::filesystem::exists(Document("slip.cid")));
    EXPECT_EQ(Draw_Call("AbortDocument"), 0);  // the other document is still the control's
}

TEST_F(Print_Failures, AFailedPageStopsTheRunAndClosesTheForm) {
    Store(Sample_Slip(1, 12));
    Slip_Print_Copy(1, false);
    // No output started: the first PrintOut fails, no further sheet runs.
    constexpr std::int32_t kNoOutput = -19;
    EXPECT_EQ(Print_Slip_Main(), Report_Error_Text(kNoOutput));
    EXPECT_EQ(Open_Forms(), 0);
    EXPECT_EQ(Print_Slip_Main_F1(), Report_Error_Text(kNoOutput));
    ASSERT_TRUE(Juhachu_Build(1, false));
    EXPECT_EQ(Order_Sheet_Pages(), Report_Error_Text(kNoOutput));
    EXPECT_EQ(Open_Forms(), 0);
}

// An address or name longer than its block's lines show at 5 points (an
// earlier version or another program stored more than the slip screens
// take) is told before a page is output, naming the slip and the text, and
// no document is left; a text of a block no copy prints is not. Each form
// by the boxes of its own blocks.
TEST_F(Print_Failures, AnAddressOrNameTooLongToReadIsToldAndNothingIsPrinted) {
    auto kanji = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "邸";
        return text;
    };
    const std::string tail = "を短くしてから印刷して下さい。";
    struct Case {
        const char* what;
        int nohinsho;
        std::map<std::string, db::Value> texts;
        std::array<int, 5> copy;  // of the layout pattern: DENSHU, TD, CN, KZ, PR_COLOR
        std::string told;         // "" when it prints
    };
    const Case cases[] = {
        {"a recipient's address of 251 characters",
         -1,
         {{"TDADDR", kanji(251)}},
         {4, 1, 1, 1, 11},
         "伝票No.1のお届け先の住所が長すぎて納品書に読める大きさで印刷できません。住所" + tail},
        {"at the most the lines show", -1, {{"TDADDR", kanji(250)}, {"CNADDR", kanji(126)}}, {4, 1, 1, 1, 11}, ""},
        {"an orderer's address one line high",
         -1,
         {{"CNADDR", kanji(127)}},
         {4, 1, 1, 1, 11},
         "伝票No.1のご依頼主の住所が長すぎて納品書に読める大きさで印刷できません。住所" + tail},
        {"an orderer's name with its honorific",
         -1,
         {{"CNNAME", kanji(245)}},
         {4, 1, 1, 1, 11},
         "伝票No.1のご依頼主の氏名が長すぎて納品書に読める大きさで印刷できません。氏名" + tail},
        {"an orderer no copy prints", -1, {{"CNNAME", kanji(300)}}, {4, 1, 0, 1, 11}, ""},
        {"a recipient who ordered, in every copy",
         -1,
         {{"TDNAME", kanji(300)}, {"CNNAME", kanji(300)}, {"CNADDR", std::string("福岡市博多区博多駅前1-1-1")}},
         {4, 0, 0, 1, 11},
         "伝票No.1のお届け先の氏名が長すぎて納品書に読める大きさで印刷できません。氏名" + tail},
        {"the F1 note's orderer's address",
         2,
         {{"CNADDR", kanji(123)}},
         {4, 1, 1, 1, 11},
         "伝票No.1のご依頼主の住所が長すぎて納品書に読める大きさで印刷できません。住所" + tail},
        {"the F1 note's recipient's name",
         2,
         {{"TDNAME", kanji(363)}},
         {4, 1, 1, 1, 11},
         "伝票No.1のお届け先の氏名が長すぎて納品書に読める大きさで印刷できません。氏名" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout_Without_Slips(c.nohinsho, c.copy);
        Slip slip = Sample_Slip(1, 1);
        for (const auto& [column, text] : c.texts) slip.header[column] = text;
        Store(slip);
        EXPECT_EQ(Write_Slip(1), c.told);
        EXPECT_EQ(std::filesystem::exists(Document("slip.cid")), c.told.empty());
        EXPECT_EQ(Open_Forms(), 0);
    }
}

// A card message, goods name or remarks longer than their fields show at a
// size a shop reads (stored by an earlier version or another program, or a
// goods name the entry screen made of two long master names) is told
// before a page is output, naming the slip and the text, and no document
// is left; a card no copy prints is not. Each form by its own fields.
TEST_F(Print_Failures, ACardMessageGoodsNameOrRemarksTooLongToReadIsToldAndNothingIsPrinted) {
    const std::string tail = "が長すぎて納品書に読める大きさで印刷できません。";
    const std::array<int, 5> work_order{6, 1, 1, 1, 11}, delivery_note{4, 1, 1, 1, 11};
    struct Case {
        const char* what;
        int nohinsho;
        std::array<int, 5> copy;  // of the layout pattern: DENSHU, TD, CN, KZ, PR_COLOR
        std::map<std::string, std::string> texts;
        std::map<int, std::string> goods_names;  // by line, from 1
        std::string told;                        // "" when it prints
    };
    auto bytes = [](int n) { return std::string(static_cast<std::size_t>(n), 'x'); };
    const Case cases[] = {
        {"a card message on four lines of 168 bytes", -1, work_order, {{"FDBUN", bytes(4 * 168)}}, {}, ""},
        {"a byte more",
         -1,
         work_order,
         {{"FDBUN", bytes(4 * 168 + 1)}},
         {},
         "伝票No.1のメッセージが長すぎて作業指示書に読める大きさで印刷できません。"
         "メッセージを短くしてから印刷して下さい。"},
        {"a card no copy prints", -1, delivery_note, {{"FDBUN", bytes(1000)}}, {}, ""},
        {"a card the pre-printed slip does not print", 0, work_order, {{"FDBUN", bytes(1000)}}, {}, ""},
        {"a card the F1 note does not print", 2, work_order, {{"FDBUN", bytes(1000)}}, {}, ""},
        {"a goods name on two lines of 63 bytes", -1, delivery_note, {}, {{1, bytes(126)}}, ""},
        {"the third line's goods name a byte longer",
         -1,
         delivery_note,
         {},
         {{1, bytes(126)}, {3, bytes(127)}},
         "伝票No.1の明細３行目の品名" + tail + "品名を短くしてから印刷して下さい。"},
        {"the pre-printed slip's goods name",
         0,
         work_order,
         {},
         {{2, bytes(127)}},
         "伝票No.1の明細２行目の品名" + tail + "品名を短くしてから印刷して下さい。"},
        {"the F1 note's goods name on two lines of 110 bytes", 2, delivery_note, {}, {{1, bytes(220)}}, ""},
        {"a byte longer",
         2,
         delivery_note,
         {},
         {{1, bytes(221)}},
         "伝票No.1の明細１行目の品名" + tail + "品名を短くしてから印刷して下さい。"},
        {"remarks on five rows of 62 bytes", -1, delivery_note, {{"BIKO", bytes(5 * 62)}}, {}, ""},
        {"a byte more",
         -1,
         delivery_note,
         {{"BIKO", bytes(5 * 62 + 1)}},
         {},
         "伝票No.1の備考" + tail + "備考を短くしてから印刷して下さい。"},
        {"the F1 note's remarks on five rows of 84 bytes", 2, delivery_note, {{"BIKO", bytes(5 * 84)}}, {}, ""},
        {"a byte more",
         2,
         delivery_note,
         {{"BIKO", bytes(5 * 84 + 1)}},
         {},
         "伝票No.1の備考" + tail + "備考を短くしてから印刷して下さい。"},
    };
    {
        db::Database data(Data_Mdb_Path);
        data.execute("INSERT INTO M_SYSTEM_NOHINSHO DEFAULT VALUES");  // the pre-printed slip's layout
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout_Without_Slips(c.nohinsho, c.copy);
        Slip slip = Sample_Slip(1, 3);
        for (const auto& [column, text] : c.texts) slip.header[column] = text;
        for (const auto& [line, name] : c.goods_names) slip.lines[static_cast<std::size_t>(line - 1)]["SHNAME"] = name;
        Store(slip);
        EXPECT_EQ(Write_Slip(1), c.told);
        EXPECT_EQ(std::filesystem::exists(Document("slip.cid")), c.told.empty());
        EXPECT_EQ(Open_Forms(), 0);
    }
}

// Each text too long to read is told naming the copy that prints it: on
// the colour forms the first copy of the layout pattern whose block shows
// it, by its title (the card message only the work order prints, the goods
// names and remarks every copy, a recipient who ordered every copy's
// delivery block); the pre-printed slip and the F1 note, whose copies carry
// no title, are the delivery slip.
TEST_F(Print_Failures, ATextTooLongToReadIsToldNamingTheCopyThatPrintsIt) {
    auto kanji = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "邸";
        return text;
    };
    auto bytes = [](int n) { return std::string(static_cast<std::size_t>(n), 'x'); };
    // 控え with the orderer only, 納品書 with both parties, 作業指示書 with
    // the recipient only.
    const std::vector<std::array<int, 5>> mixed = {{0, 0, 1, 1, 11}, {4, 1, 1, 1, 11}, {6, 1, 0, 1, 11}};
    struct Case {
        int nohinsho;
        std::vector<std::array<int, 5>> copies;  // of the layout pattern: DENSHU, TD, CN, KZ, PR_COLOR
        std::map<std::string, std::string> texts;
        std::string goods_name;  // of line 1
        const char* what;
        const char* noun;
        const char* sheet;
    };
    const Case cases[] = {
        {-1, mixed, {{"TDADDR", kanji(251)}}, "", "お届け先の住所", "住所", "納品書"},
        {-1, mixed, {{"CNNAME", kanji(245)}}, "", "ご依頼主の氏名", "氏名", "控え"},
        {-1, mixed, {{"FDBUN", bytes(4 * 168 + 1)}}, "", "メッセージ", "メッセージ", "作業指示書"},
        {-1, mixed, {}, bytes(127), "明細１行目の品名", "品名", "控え"},
        {-1, mixed, {{"BIKO", bytes(5 * 62 + 1)}}, "", "備考", "備考", "控え"},
        {-1,
         mixed,
         {{"TDNAME", kanji(300)}, {"CNNAME", kanji(300)}, {"CNADDR", std::string("福岡市博多区博多駅前1-1-1")}},
         "",
         "お届け先の氏名",
         "氏名",
         "控え"},
        {-1, {{6, 1, 1, 1, 11}}, {{"TDADDR", kanji(251)}}, "", "お届け先の住所", "住所", "作業指示書"},
        {1, {{3, 1, 1, 1, 11}, {2, 1, 1, 1, 11}}, {{"TDNAME", kanji(300)}}, "", "お届け先の氏名", "氏名", "お届け書"},
        {0, {}, {{"TDADDR", kanji(251)}}, "", "お届け先の住所", "住所", "納品書"},
        {0, {}, {}, bytes(127), "明細１行目の品名", "品名", "納品書"},
        {2, {}, {{"CNADDR", kanji(123)}}, "", "ご依頼主の住所", "住所", "納品書"},
        {2, {}, {{"BIKO", bytes(5 * 84 + 1)}}, "", "備考", "備考", "納品書"},
    };
    {
        db::Database data(Data_Mdb_Path);
        data.execute("INSERT INTO M_SYSTEM_NOHINSHO DEFAULT VALUES");  // the pre-printed slip's layout
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " on the form " + std::to_string(c.nohinsho));
        System_Rec.NOHINSHO = c.nohinsho;
        Pattern(1, c.copies.empty() ? mixed : c.copies);
        {
            db::Database data(Data_Mdb_Path);
            data.execute("DELETE FROM T_URIAGE");
            data.execute("DELETE FROM T_URIAGES");
        }
        Slip slip = Sample_Slip(1, 1);
        for (const auto& [column, text] : c.texts) slip.header[column] = text;
        if (!c.goods_name.empty()) slip.lines[0]["SHNAME"] = c.goods_name;
        Store(slip);
        EXPECT_EQ(Write_Slip(1), std::string("伝票No.1の") + c.what + "が長すぎて" + c.sheet +
                                     "に読める大きさで印刷できません。" + c.noun + "を短くしてから印刷して下さい。");
        EXPECT_FALSE(std::filesystem::exists(Document("slip.cid")));
    }
}

TEST_F(Print_Failures, AnEarlierDocumentOfAnyCaseIsReplaced) {
    testsupport::write_file(Document("SLIP.CID"), "an old document");
    Store(Sample_Slip(2, 1));
    ASSERT_EQ(Write_Slip(2), "");
    EXPECT_FALSE(std::filesystem::exists(Document("SLIP.CID")));
    EXPECT_EQ(Read("slip.cid").size(), 1u);
}

TEST_F(Print_Failures, AnArchivedSlipIsCopiedFromTheArchiveOnly) {
    Slip live = Sample_Slip(9, 1);
    Store(live);
    Slip old = Sample_Slip(9, 3);
    old.header["TDNAME"] = std::string("古い届け先");
    Store(old, File::OldData);
    Slip_Print_Copy(9, true);
    EXPECT_EQ(sql(Temp_Mdb_Path, "SELECT COUNT(*), MAX(TDNAME) FROM T_URIAGE"), "1|古い届け先");
    EXPECT_EQ(sql(Temp_Mdb_Path, "SELECT COUNT(*) FROM T_URIAGES"), "3");
    // A number no file holds leaves the copy empty.
    Slip_Print_Copy(404, false);
    EXPECT_EQ(sql(Temp_Mdb_Path, "SELECT (SELECT COUNT(*) FROM T_URIAGE) + (SELECT COUNT(*) FROM T_URIAGES)"), "0");
}

}  // namespace
}  // namespace slip_print_test
