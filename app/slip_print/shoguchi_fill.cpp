#include "app/slip_print/shoguchi_fill.h"

#include "app/core/reports/whole_print_lines.h"
#include "app/core/values/text_routines.h"
#include "app/core/values/value_routines.h"

namespace orvane {

namespace {

// A column through Null_Conv with the default of its object: the empty text
// or the number 0.
std::string column(const Slip_Record& row, const char* column) { return Text_Of(row, column); }
std::string amount(const Slip_Record& row, const char* column) {
    return Value_Text(Null_Conv(row[column], std::int64_t{0}));
}

// Each part is tested by itself: an empty middle part gives first-third.
std::string telephone(const Slip_Record& row, const char* tel1, const char* tel2, const char* tel3) {
    std::string t = column(row, tel1);
    for (const char* part : {tel2, tel3})
        if (const std::string p = column(row, part); !p.empty()) t += "-" + p;
    return t;
}

// A code through the mask "######": its digits, nothing for 0.
std::string code(const Slip_Record& row, const char* column) {
    const std::int64_t code = To_Long(Null_Conv(row[column], std::int64_t{0}));
    return code == 0 ? std::string() : std::to_string(code);
}

// A text of W_JUHACHU over several fields of the sheet, named `object`
// followed by their numbers from `first` on; a text of one field (`first`
// 0) is named `object` alone.
struct Sheet_Text {
    const char* column;
    const char* object;
    int first;
    int count;
    int width;         // bytes a field shows at the design size
    Shrink_Room room;  // what a field shows at 6 points
    bool one_line;     // the fields stand side by side as one line
    const char* what;  // named when the text is too long to read at 6 points
    const char* noun;  // what the shop is then asked to shorten
};

constexpr Sheet_Text Sheet_Td_Address{"TDADDR", "TD_JYUSYO",      1,     2, 42, Shrink_Room{Order_Sheet_Line_Most, 1},
                                      false,    "お届け先の住所", "住所"};
constexpr Sheet_Text Sheet_Td_Name{"TDNAME", "TD_NAME",        1,     2, 42, Shrink_Room{Order_Sheet_Line_Most, 1},
                                   false,    "お届け先の氏名", "氏名"};
constexpr Sheet_Text Sheet_Cn_Address{"CNADDR", "CYU_JYUSYO",     1,     2, 42, Shrink_Room{Order_Sheet_Line_Most, 1},
                                      false,    "ご依頼主の住所", "住所"};
constexpr Sheet_Text Sheet_Cn_Name{"CNNAME", "CYU_NAME",       1,     2, 42, Shrink_Room{Order_Sheet_Line_Most, 1},
                                   false,    "ご依頼主の氏名", "氏名"};
constexpr Sheet_Text Sheet_Shop_Name{"HTENMEI", "TENMEI", 0, 1, 60, Order_Sheet_Shop_Name_Room, true, "店名", "店名"};
constexpr Sheet_Text Sheet_Goods_Name{"HINMEI", "HINMEI", 0, 1, 60, Order_Sheet_Goods_Name_Room, true, "品名", "品名"};
constexpr Sheet_Text Sheet_Kind{"HINSHU", "HINSYU", 1,       4, 12, Shrink_Room{Order_Sheet_Piece_Most, 1},
                                true,     "品種名", "品種名"};
constexpr Sheet_Text Sheet_Purpose{"YOTO", "YOTO",   1,       4, 12, Shrink_Room{Order_Sheet_Piece_Most, 1},
                                   true,   "用途名", "用途名"};
constexpr Sheet_Text Sheet_Card{"FDBUN", "BIKO",       1,           11, 24, Shrink_Room{Order_Sheet_Card_Most, 1},
                                false,   "メッセージ", "メッセージ"};
constexpr Sheet_Text Sheet_Remarks{"BIKO", "BIKO", 12,    8, 24, Shrink_Room{Order_Sheet_Remarks_Most, 1},
                                   false,  "備考", "備考"};
// In the order of the sheet, from the top.
constexpr const Sheet_Text* Sheet_Texts[] = {&Sheet_Shop_Name, &Sheet_Td_Address, &Sheet_Td_Name, &Sheet_Cn_Address,
                                             &Sheet_Cn_Name,   &Sheet_Kind,       &Sheet_Purpose, &Sheet_Goods_Name,
                                             &Sheet_Card,      &Sheet_Remarks};

// The text whole on its fields, which shrink to fit.
Readable_Lines sheet_lines(const Slip_Record& row, const Sheet_Text& text) {
    const std::string value = column(row, text.column);
    return text.one_line ? Readable_Print_Pieces(value, text.count, text.width, text.room)
                         : Readable_Print_Lines(value, text.count, text.width, text.room);
}

void sheet_fill(const Slip_Form& form, const Sheet_Text& text, const std::vector<std::string>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        form.Text(
            text.first == 0 ? std::string(text.object) : text.object + std::to_string(text.first + static_cast<int>(i)),
            lines[i]);
}

}  // namespace

std::string Shoguchi_Check(const Slip_Record& row) {
    for (const Sheet_Text* text : Sheet_Texts)
        if (!sheet_lines(row, *text).readable) return Too_Long_To_Read_Text(text->what, "発注書", text->noun);
    return {};
}

void Shoguchi_Fill(const Slip_Form& form, const Slip_Record& row) {
    const auto td_name = sheet_lines(row, Sheet_Td_Name).lines;
    const auto td_address = sheet_lines(row, Sheet_Td_Address).lines;
    const auto cn_name = sheet_lines(row, Sheet_Cn_Name).lines;
    const auto cn_address = sheet_lines(row, Sheet_Cn_Address).lines;
    const auto card = sheet_lines(row, Sheet_Card).lines;
    const auto remarks = sheet_lines(row, Sheet_Remarks).lines;
    const auto kind = sheet_lines(row, Sheet_Kind).lines;
    const auto purpose = sheet_lines(row, Sheet_Purpose).lines;
    const auto shop_name = sheet_lines(row, Sheet_Shop_Name).lines;
    const auto goods_name = sheet_lines(row, Sheet_Goods_Name).lines;

    form.Text("TD_YUBAN", column(row, "TDZIP"));
    sheet_fill(form, Sheet_Td_Address, td_address);
    sheet_fill(form, Sheet_Td_Name, td_name);
    form.Text("TD_TEL", telephone(row, "TDTEL1", "TDTEL2", "TDTEL3"));
    form.Text("CYU_YUBAN", column(row, "CNZIP"));
    sheet_fill(form, Sheet_Cn_Address, cn_address);
    sheet_fill(form, Sheet_Cn_Name, cn_name);
    form.Text("CYU_KANA", column(row, "CNKANA"));
    form.Text("CYU_TEL", telephone(row, "CNTEL1", "CNTEL2", "CNTEL3"));
    form.Text("CORD_NO", column(row, "HCORD_NO"));
    form.Text("CITY", column(row, "HCITY"));
    sheet_fill(form, Sheet_Shop_Name, shop_name);
    form.Text("ORDER_NO", column(row, "ONO"));
    form.Text("HINSYU_CD", code(row, "HINSHU_CD"));
    sheet_fill(form, Sheet_Kind, kind);
    form.Text("YOTO_CD", code(row, "YOTO_CD"));
    sheet_fill(form, Sheet_Purpose, purpose);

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
    form.Text("HAITATU_TIME", column(row, "HTTIME"));
    form.Text("JYURYOHYO", column(row, "JYURYOHYO"));
    sheet_fill(form, Sheet_Goods_Name, goods_name);
    form.Text("SELGAIDO_NO", column(row, "SERENO"));
    form.Text("SURYO", column(row, "SURYO"));
    const std::optional<Date> made = Date_Of(row, "SAKUSEI_YMD");
    form.Text("SAKUSEI_MM", made ? std::to_string(static_cast<unsigned>(made->month())) : std::string());
    form.Text("SAKUSEI_DD", made ? std::to_string(static_cast<unsigned>(made->day())) : std::string());
    form.Text("HONBU", amount(row, "HONBUFUTAN"));
    form.Text("SYOKEIHI", amount(row, "SYOKEIHI"));
    form.Text("KINGAKU", amount(row, "KINGAKU"));
    form.Text("HANADAI", amount(row, "KINGAKU"));
    form.Text("TESURYO", amount(row, "TESURYO"));
    form.Text("SYOKEI", amount(row, "SHOKEI"));
    form.Text("SYOHIZEI", amount(row, "TAX"));
    form.Text("SYOKEIHI2", amount(row, "SYOKEIHI"));
    form.Text("GOKEI", amount(row, "TOTAL"));
    sheet_fill(form, Sheet_Card, card);
    sheet_fill(form, Sheet_Remarks, remarks);
    form.Text("TORIATUKAISYA", column(row, "ATUKAISYA"));
}

}  // namespace orvane
