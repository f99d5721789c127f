#include "app/slip_print/shoguchi_fill.h"

#include <algorithm>

#include "app/core/reports/two_print_lines.h"
#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"

namespace orvane {

namespace {

// A column through Null_Conv with the default of its object: the empty text
// or the number 0.
std::string Column(const Slip_Record& row, const char* column) { return Text_Of(row, column); }
std::string Amount(const Slip_Record& row, const char* column) {
    return Value_Text(Null_Conv(row[column], std::int64_t{0}));
}

// Each part is tested by itself: an empty middle part gives first-third.
std::string Telephone(const Slip_Record& row, const char* tel1, const char* tel2, const char* tel3) {
    std::string t = Column(row, tel1);
    for (const char* part : {tel2, tel3})
        if (const std::string p = Column(row, part); !p.empty()) t += "-" + p;
    return t;
}

// A code through the mask "######": its digits, nothing for 0.
std::string Code(const Slip_Record& row, const char* column) {
    const std::int64_t code = To_Long(Null_Conv(row[column], std::int64_t{0}));
    return code == 0 ? std::string() : std::to_string(code);
}

void Pieces(const Slip_Form& form, const char* object, int first, const std::vector<std::string>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i)
        form.Text(object + std::to_string(first + static_cast<int>(i)), pieces[i]);
}

// An address whole on the sheet's two address lines, which shrink to fit.
std::vector<std::string> Address_Lines(const Slip_Record& row, const char* column) {
    Two_Lines lines = Two_Print_Lines(Column(row, column), Order_Sheet_Address_Width);
    return {std::move(lines.first), std::move(lines.second)};
}

bool Readable(const Slip_Record& row, const char* column) {
    const std::vector<std::string> lines = Address_Lines(row, column);
    return std::all_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return LenB_Text(line) <= Order_Sheet_Address_Most; });
}

}  // namespace

std::vector<std::string> Byte_Pieces(const std::string& text, int count, int width) {
    std::vector<std::string> pieces;
    std::string_view rest = text;
    for (int i = 0; i < count; ++i) {
        std::string piece = LeftB_Text(rest, width);
        rest.remove_prefix(piece.size());
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::string Shoguchi_Address_Check(const Slip_Record& row) {
    if (!Readable(row, "TDADDR")) return Order_Sheet_Long_Destination_Text;
    if (!Readable(row, "CNADDR")) return Order_Sheet_Long_Orderer_Text;
    return {};
}

void Shoguchi_Fill(const Slip_Form& form, const Slip_Record& row) {
    const auto td_name = Byte_Pieces(Column(row, "TDNAME"), 2, 42);
    const auto td_address = Address_Lines(row, "TDADDR");
    const auto cn_name = Byte_Pieces(Column(row, "CNNAME"), 2, 42);
    const auto cn_address = Address_Lines(row, "CNADDR");
    const auto card = Byte_Pieces(Column(row, "FDBUN"), 11, 24);
    const auto remarks = Byte_Pieces(Column(row, "BIKO"), 8, 24);
    const auto kind = Byte_Pieces(Column(row, "HINSHU"), 4, 12);
    const auto purpose = Byte_Pieces(Column(row, "YOTO"), 4, 12);

    form.Text("TD_YUBAN", Column(row, "TDZIP"));
    Pieces(form, "TD_JYUSYO", 1, td_address);
    Pieces(form, "TD_NAME", 1, td_name);
    form.Text("TD_TEL", Telephone(row, "TDTEL1", "TDTEL2", "TDTEL3"));
    form.Text("CYU_YUBAN", Column(row, "CNZIP"));
    Pieces(form, "CYU_JYUSYO", 1, cn_address);
    Pieces(form, "CYU_NAME", 1, cn_name);
    form.Text("CYU_KANA", Column(row, "CNKANA"));
    form.Text("CYU_TEL", Telephone(row, "CNTEL1", "CNTEL2", "CNTEL3"));
    form.Text("CORD_NO", Column(row, "HCORD_NO"));
    form.Text("CITY", Column(row, "HCITY"));
    form.Text("TENMEI", Column(row, "HTENMEI"));
    form.Text("ORDER_NO", Column(row, "ONO"));
    form.Text("HINSYU_CD", Code(row, "HINSHU_CD"));
    Pieces(form, "HINSYU", 1, kind);
    form.Text("YOTO_CD", Code(row, "YOTO_CD"));
    Pieces(form, "YOTO", 1, purpose);

    // The delivery date as 04年5月6日; a row without one prints none.
    const std::optional<Date> delivery = Date_Of(row, "HTDATE");
    std::string day;
    if (delivery) {
        const int year = static_cast<int>(delivery->year()) % 100;
        day = (year < 10 ? "0" : "") + std::to_string(year) + "年" +
              std::to_string(static_cast<unsigned>(delivery->month())) + "月" +
              std::to_string(static_cast<unsigned>(delivery->day())) + "日";
    }
    form.Text("HAITATU_YMD", day);
    form.Text("HAITATU_TIME", Column(row, "HTTIME"));
    form.Text("JYURYOHYO", Column(row, "JYURYOHYO"));
    form.Text("HINMEI", Column(row, "HINMEI"));
    form.Text("SELGAIDO_NO", Column(row, "SERENO"));
    form.Text("SURYO", Column(row, "SURYO"));
    const std::optional<Date> made = Date_Of(row, "SAKUSEI_YMD");
    form.Text("SAKUSEI_MM", made ? std::to_string(static_cast<unsigned>(made->month())) : std::string());
    form.Text("SAKUSEI_DD", made ? std::to_string(static_cast<unsigned>(made->day())) : std::string());
    form.Text("HONBU", Amount(row, "HONBUFUTAN"));
    form.Text("SYOKEIHI", Amount(row, "SYOKEIHI"));
    form.Text("KINGAKU", Amount(row, "KINGAKU"));
    form.Text("HANADAI", Amount(row, "KINGAKU"));
    form.Text("TESURYO", Amount(row, "TESURYO"));
    form.Text("SYOKEI", Amount(row, "SHOKEI"));
    form.Text("SYOHIZEI", Amount(row, "TAX"));
    form.Text("SYOKEIHI2", Amount(row, "SYOKEIHI"));
    form.Text("GOKEI", Amount(row, "TOTAL"));
    Pieces(form, "BIKO", 1, card);
    Pieces(form, "BIKO", 12, remarks);
    form.Text("TORIATUKAISYA", Column(row, "ATUKAISYA"));
}

}  // namespace orvane
