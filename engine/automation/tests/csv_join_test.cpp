// The CSV join through the form's dispatch interface: CSV files in code
// page 932 joined into a form whose fields are numbered 0 to 6 (a 3 × 2
// list among them), one printed page per line, and each way a join fails
// with its result code and error report.

#include <gtest/gtest.h>

#include <map>

#include "engine/automation/cx_form.h"
#include "engine/automation/tests/fixture_support.h"
#include "engine/automation/tests/test_host.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/model/symbols/fv_barcode.h"
#include "platform/text/cp932.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using platform::automation::Variant;
using testing::ObjectNamed;

// A 2 × 2 24-bit BMP.
std::string SmallBmp() {
    std::string bmp = {'B', 'M'};
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&](std::uint16_t v) {
        bmp.push_back(static_cast<char>(v & 0xFF));
        bmp.push_back(static_cast<char>(v >> 8));
    };
    u32(70), u32(0), u32(54), u32(40), u32(2), u32(2), u16(1), u16(24), u32(0), u32(16), u32(2835), u32(2835), u32(0),
        u32(0);
    bmp.append(16, '\x7F');
    return bmp;
}

// What one printed page held in its fields.
struct PageValues {
    std::string number, remark, picture, barcode;
    std::map<std::pair<int, int>, std::string> cells;
    bool operator==(const PageValues&) const = default;
};

class CsvJoin : public ::testing::Test {
protected:
    CsvJoin() {
        host_.csv_data_path = dir_.path().string();
        host_.image_directory = dir_.path().string();
        testsupport::write_file(dir_ / "rose.bmp", SmallBmp());
        host_.on_page = [this](CXForm& form) {
            const FvFedObject& root = *form.Root();
            PageValues page;
            page.number = ObjectNamed<FvData>(root, "番号").Value;
            page.remark = ObjectNamed<FvTextField>(root, "備考").Value;
            page.picture = ObjectNamed<FvImageField>(root, "写真").FileName;
            page.barcode = ObjectNamed<FvBarcode>(root, "商品コード").Data;
            auto& list = ObjectNamed<FvList>(root, "明細");
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 2; ++r) page.cells[{c, r}] = list.GetCell(c, r)->Value;
            pages_.push_back(page);
        };
        form_ = host_.OpenForm(testing::CsvJoinFormPath());
    }

    // The lines (UTF-8 here) written in code page 932, CR LF after each.
    void WriteCsv(const std::string& name, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const auto& line : lines) bytes += platform::text::to_cp932(line) + "\r\n";
        testsupport::write_file(dir_ / name, bytes);
    }
    std::int32_t Join(const std::string& name, std::int32_t separator = 1) {
        return form_->call("JoinCSVData", {Variant(name), Variant(separator), Variant(0)}).to_i4();
    }
    // The error report: index, kind, text, code.
    std::tuple<int, int, std::string, int> Report() {
        return {form_->call("GetJoinCSVError", {Variant(1)}).to_i4(),
                form_->call("GetJoinCSVError", {Variant(2)}).to_i4(),
                form_->call("GetJoinCSVError", {Variant(3)}).to_string(),
                form_->call("GetJoinCSVError", {Variant(4)}).to_i4()};
    }

    testsupport::TempDir dir_{"csv-join"};
    testing::TestHost host_;
    platform::automation::Ref<CXForm> form_;
    std::vector<PageValues> pages_;
};

// Number, remark, six list values (column by column), picture, barcode,
// PDF417, QR: twelve values for seven fields. Runs of separators make no
// empty values; an empty value is written "".
constexpr const char* kLine1 = "1001,\"午前中, 玄関先\",ばら,かすみ草,赤,白,3,12,rose.bmp,4912345678904,\"\",\"\"";
// Spaces and tabs separate too; after a quoted field only the chosen comma.
constexpr const char* kLine2 = "1002 不在時は隣家へ\tゆり,\"\",黄,\"\",1,\"\",\"\",\"\",\"\",\"\"";

TEST_F(CsvJoin, EachLineFillsTheFieldsByNumberAndPrintsOnePage) {
    WriteCsv("orders.csv", {kLine1, kLine2, "", "9999,after the empty line"});
    EXPECT_EQ(Join("orders.csv"), 0);
    ASSERT_EQ(pages_.size(), 2u);
    const PageValues first{
        "1001",
        "午前中, 玄関先",
        (dir_ / "rose.bmp").string(),
        "4912345678904",
        {{{0, 0}, "ばら"}, {{0, 1}, "かすみ草"}, {{1, 0}, "赤"}, {{1, 1}, "白"}, {{2, 0}, "3"}, {{2, 1}, "12"}}};
    EXPECT_EQ(pages_[0], first);
    // Fields are cleared before each further line: the empty picture and
    // barcode values leave them empty, not as the first page had them.
    const PageValues second{
        "1002",
        "不在時は隣家へ",
        "",
        "",
        {{{0, 0}, "ゆり"}, {{0, 1}, ""}, {{1, 0}, "黄"}, {{1, 1}, ""}, {{2, 0}, "1"}, {{2, 1}, ""}}};
    EXPECT_EQ(pages_[1], second);
    EXPECT_EQ(Report(), std::make_tuple(0, -1, std::string(), -1));
    EXPECT_EQ(form_->call("GetCSVErrorData").to_i4(), 0);
}

TEST_F(CsvJoin, OnTheFirstLineAnEmptyPictureValueKeepsTheFormsPicture) {
    form_->get("FvObjects")
        .to_dispatch()
        ->get("Item", {Variant("写真")})
        .to_dispatch()
        ->put("FileName", Variant("rose.bmp"));
    WriteCsv("pictures.csv", {"1,a,b,c,d,e,1,2,\"\",\"\",\"\",\"\"", "2,a,b,c,d,e,1,2,\"\",\"\",\"\",\"\""});
    EXPECT_EQ(Join("pictures.csv"), 0);
    ASSERT_EQ(pages_.size(), 2u);
    EXPECT_EQ(pages_[0].picture, (dir_ / "rose.bmp").string());
    EXPECT_EQ(pages_[1].picture, "");
}

TEST_F(CsvJoin, ALineLongerThanAnyBufferIsTakenWhole) {
    const std::string long_remark(20000, 'x');
    WriteCsv("long.csv", {"7," + long_remark + ",a,b,c,d,1,2,\"\",\"\",\"\",\"\""});
    EXPECT_EQ(Join("long.csv"), 0);
    ASSERT_EQ(pages_.size(), 1u);
    EXPECT_EQ(pages_[0].remark, long_remark);
    EXPECT_EQ(pages_[0].cells.at({0, 0}), "a");
}

TEST_F(CsvJoin, AFailingJoinReportsTheValueAndTheKindOfField) {
    const std::string tail = ",\"\",\"\",\"\",\"\"";  // picture, barcode, PDF417, QR left empty
    const struct {
        std::string name;
        std::vector<std::string> lines;
        std::int32_t separator;
        std::int32_t result;
        std::size_t pages;
        std::tuple<int, int, std::string, int> report;
    } cases[] = {
        {"first line empty", {"", "1,a"}, 1, 0, 0, {0, -1, "", -1}},
        {"separators only", {", ,"}, 1, -26, 0, {0, -1, "", -1}},
        // Eleven values for the twelve the fields take: index V + 1.
        {"one value short",
         {"1,a,b,c,d,e,1,2,\"\",\"\",\"\""},
         1,
         -28,
         0,
         {12, 0, "フィールド数とデータ数が一致しません", -28}},
        // Thirteen: the index of the last value.
        {"one value over",
         {"1,a,b,c,d,e,1,2" + tail + ",extra"},
         1,
         -28,
         0,
         {13, 0, "フィールド数とデータ数が一致しません", -28}},
        {"separator on the first line", {"1 \"a\",b"}, 2, -24, 0, {1, 0, "セパレータの指定異常", -24}},
        // After a printed page the same line counts as a mismatch.
        {"separator on the second line",
         {"1 a b c d e 1 2 \"\" \"\" \"\" \"\"", "1 \"a\",b"},
         2,
         -28,
         1,
         {1, 0, "フィールド数とデータ数が一致しません", -28}},
        {"number field", {"abc,a,b,c,d,e,1,2" + tail}, 1, -29, 0, {1, 1, "abc", -29}},
        {"barcode", {"1,a,b,c,d,e,1,2,\"\",49123456789X,\"\",\"\""}, 1, -30, 0, {10, 2, "49123456789X", -30}},
        {"picture", {"1,a,b,c,d,e,1,2,none.bmp,\"\",\"\",\"\""}, 1, -31, 0, {9, 3, "none.bmp", -31}},
        // A list cell whose format refuses the value: that value's index.
        {"list cell", {"1,a,b,c,d,e,x,2" + tail}, 1, -33, 0, {7, 5, "", -33}},
        // Too few values left for the list's six cells.
        {"list too short",
         {"1,a,b,c,d"},
         1,
         -28,
         0,
         {8, 5, "リストフィールドのフィールド数とデータ数が一致しません", -28}},
        // No PDF417 module is bound in this program.
        {"pdf417", {"1,a,b,c,d,e,1,2,\"\",\"\",data.txt,\"\""}, 1, -34, 0, {11, 6, "data.txt", -34}},
        {"qr", {"1,a,b,c,d,e,1,2,\"\",\"\",\"\",data.txt"}, 1, -35, 0, {12, 7, "data.txt", -35}},
        {"separator type", {"1"}, 4, -24, 0, {0, -1, "", -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pages_.clear();
        // Each case starts from a successful join, which clears the report.
        WriteCsv("good.csv", {"1,a,b,c,d,e,1,2" + tail});
        ASSERT_EQ(Join("good.csv"), 0);
        pages_.clear();
        WriteCsv("case.csv", c.lines);
        EXPECT_EQ(Join("case.csv", c.separator), c.result);
        EXPECT_EQ(pages_.size(), c.pages);
        EXPECT_EQ(Report(), c.report);
        EXPECT_EQ(form_->call("GetCSVErrorData").to_i4(), std::get<0>(c.report));
    }
    EXPECT_EQ(Join("missing.csv"), -25);
    EXPECT_TRUE(form_->call("GetJoinCSVError", {Variant(5)}).is_empty());
}

TEST_F(CsvJoin, AFormWithoutFieldsHasNothingToJoin) {
    auto root = std::make_unique<FvFedObject>();
    auto& layer = *root->AppendLayer(std::make_unique<FvLayer>());
    layer.AppendObject(std::make_unique<FvText>(Rect{0, 0, 100000, 100000}, "only a label"));
    auto form = host_.OpenRoot(std::move(root));
    WriteCsv("any.csv", {"1,2"});
    EXPECT_EQ(form->call("SetCSVData", {Variant("any.csv"), Variant(1)}).to_i4(), -27);
}

}  // namespace
}  // namespace fv
