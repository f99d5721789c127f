#pragma once
// What the colour slip run and its block fills share: the layout rows of the
// slip being printed (one copy each), its item lines, the slip record, and
// the sheet context handed to every block fill.
//
// A sheet whose first layout row is k (1, 4, 7, ...) carries three
// sections: S_ shows layout row k, N_ row k+1, J_ row k+2. Section S always
// exists; N and J exist when their layout row does. Page j (from 1) holds
// item lines 5(j-1)+1 to 5j.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/values/value.h"
#include "app/slip_print/slip_form.h"

namespace platform::db {
class Row;
}

namespace orvane {

// The document kind of the work order copy, which prints the card message,
// the goods kind and the special notes.
inline constexpr int Work_Order_Kind = 6;

// One copy of the slip; switches are 1 to print.
struct Layout_Row {
    int DenShu = 0;    // document kind 0-6, the index of Denshu_Title
    int TD = 0;        // delivery-address block
    int CN = 0;        // orderer block
    int TM = 0;        // shop lines 1 to 4 (pre-printed slip)
    int KZ = 0;        // shop lines 5 to 7
    int KN = 0;        // amounts and prices (pre-printed slip)
    int PR_Color = 0;  // colour code of the copy
};

// One item line of the slip, as printed.
struct Print_Line {
    std::string SHNAME;
    std::int64_t SU = 0;
    std::string TANINM;
    Currency TANKA = 0;
    Currency KIN = 0;
};

// The layout rows and item lines of the last run, numbered from 1 (element
// 0 of each vector is row or line 1).
extern std::vector<Layout_Row> Layout_Rows;
extern std::vector<Print_Line> Print_Lines;

// Layout row r (from 1) and whether it exists.
inline bool Layout_Row_Exists(int r) { return r >= 1 && r <= static_cast<int>(Layout_Rows.size()); }
inline const Layout_Row& Layout_Row_At(int r) { return Layout_Rows.at(static_cast<std::size_t>(r - 1)); }

// Lines per page, and the number of pages for n lines (at least one).
inline constexpr int Lines_Per_Page = 5;
inline int Page_Count(std::size_t lines) { return lines == 0 ? 1 : static_cast<int>((lines - 1) / Lines_Per_Page) + 1; }

// One row of a slip query: its columns by name (any letter case).
class Slip_Record {
public:
    explicit Slip_Record(const platform::db::Row& row);
    Slip_Record() = default;
    // The column's value; a column the query lacks is a logic error.
    const Value& operator[](std::string_view column) const;
    void Set(std::string column, Value value);

private:
    std::vector<std::pair<std::string, Value>> columns_;
};

// The column through Null_Conv with the empty text as default, as a text.
std::string Text_Of(const Slip_Record& slip, std::string_view column);

// What the shop's messages call the slip's print where its copies carry
// no title of their own: the pre-printed slip and the F1 note.
inline constexpr const char* Slip_Print_Name = "納品書";

// What the shop's messages call the copy that prints a text: on the colour
// forms (`mode` not 0) the title of the first copy of Layout_Rows for
// which `prints` holds, without its spacing and brackets (作業指示書, 控え,
// お届け書); otherwise, and where no such copy has a title,
// Slip_Print_Name.
std::string Slip_Copy_Name(int mode, const std::function<bool(const Layout_Row&)>& prints);

// What the shop reads when a text of `slip` cannot be printed whole at a
// size a shop reads on the copy `sheet`: 「伝票No.<DNO>の<what>が長すぎて
// <sheet>に読める大きさで印刷できません。<noun>を短くしてから印刷して下さい。」.
std::string Slip_Too_Long_Text(const Slip_Record& slip, std::string_view what, std::string_view noun,
                               std::string_view sheet);

// A stored date column as a day; nullopt when it holds none. A text that is
// no date counts as none (and is written to the log).
std::optional<Date> Date_Of(const Slip_Record& slip, std::string_view column);

// The sections of a sheet: prefix and distance of their layout row from k.
struct Section {
    const char* prefix;
    int offset;
};
inline constexpr std::array<Section, 3> Sections{{{"S_", 0}, {"N_", 1}, {"J_", 2}}};

// What every block fill gets for one sheet.
struct Sheet_Context {
    const Slip_Form& form;
    const Slip_Record& slip;
    int k;     // the sheet's first layout row
    int j;     // the page, from 1
    int mode;  // System_Rec.NOHINSHO: 0 the pre-printed slip, else a colour form

    bool Exists(const Section& s) const { return Layout_Row_Exists(k + s.offset); }
    const Layout_Row& Row(const Section& s) const { return Layout_Row_At(k + s.offset); }
    // The object `base` of the section, e.g. Name(N, "TDADDR", 1) = "N_TDADDR1".
    static std::string Name(const Section& s, const char* base, int number = 0) {
        std::string name = std::string(s.prefix) + base;
        if (number > 0) name += std::to_string(number);
        return name;
    }
};

// The frame of a layout run: the hourglass, the slip records of the print
// copy (Slip_No_Data_Text when there are none), then `body`, which opens
// its form and prints. A form error becomes the result; any other failure
// ends the program through the fatal-error report naming `place`. The form
// the body opened is closed again.
std::string Layout_Run(const char* place, const std::function<std::string(const std::vector<Slip_Record>&)>& body);

// The first message `check` gives for one of `slips`, written to the
// program's log under `place`, before the run prints a page; "" when it
// gives none.
std::string Slips_Check(const char* place, const std::vector<Slip_Record>& slips,
                        const std::function<std::string(const Slip_Record&)>& check);

// The block fills of one sheet, in the order the run calls them.
void Slip_Color_Apply(const Sheet_Context& sheet);
void Slip_Title_Fill(const Sheet_Context& sheet);
// True when the recipient is the orderer (the orderer block is then skipped).
bool Slip_Destination_Fill(const Sheet_Context& sheet);
void Slip_Orderer_Fill(const Sheet_Context& sheet);
// "" when every address and name that the blocks of Layout_Rows show of
// `slip` stands on its lines at a size a shop reads; otherwise the message
// that names the slip, the first that does not and the first copy that
// prints it (Slip_Copy_Name).
std::string Slip_Parties_Check(const Slip_Record& slip, int mode);
void Slip_Heading_Fill(const Sheet_Context& sheet);
void Slip_Texts_Fill(const Sheet_Context& sheet);
void Slip_Amounts_Fill(const Sheet_Context& sheet);
void Slip_Lines_Fill(const Sheet_Context& sheet);

}  // namespace orvane
