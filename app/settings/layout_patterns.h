#pragma once
// Delivery-slip layout patterns (M_SYSTEM_NOHINSHO_N of DATA.mdb): a
// numbered, named, ordered list of one to six copies, each a document kind
// (an index of Denshu_Title) with three print switches and a colour code.
// The blank-paper and relay colour slips print a pattern's copies in order,
// three a sheet.
//
// Colour codes: the tens digit is the colour (1 blue, 2 green, 3 brown,
// 4 orange, 5 black), the units digit the style (1 filled: the title white
// on a band of the colour; 2 outlined: the title in the colour on white).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/core/data/shown_rows.h"
#include "app/core/messages/changed_since.h"
#include "platform/forms/colors.h"

namespace platform::db {
class Database;
}

namespace orvane {

// One copy of a pattern.
struct Pattern_Row {
    int DENSHU = 0;
    int TD_PRINT = 0;  // 1: the delivery-destination block is printed
    int CN_PRINT = 0;  // 1: the orderer block is printed
    int KZ_PRINT = 0;  // 1: the shop's lines 5 to 7 are printed
    int PR_COLOR = 0;
    bool operator==(const Pattern_Row&) const = default;
};

inline constexpr int Max_Pattern_Copies = 6;
inline constexpr int Denshu_Kinds = 7;
// The work instruction: a frame of its own in the preview, no switches.
inline constexpr int Denshu_Shijisho = 6;

// The copy a kind becomes when it is added to a pattern.
Pattern_Row Denshu_Defaults(int denshu);
// Receipts and delivery notes show no prices: the short item header.
bool Denshu_Short(int denshu);

// The colour of a code (0x00BBGGRR); nothing for a code that is not one of
// the ten.
std::optional<platform::forms::OleColor> Pattern_Color_Value(int code);
// Style 1 of a valid code: the band filled with the colour.
bool Pattern_Color_Filled(int code);

// The copies of the pattern on the layout screen, in order: element k
// (counted from 1) is Pattern_Rows[k - 1] and shows at preview position
// k - 1. The colour picker changes the element pColor_Select (from 1).
extern std::vector<Pattern_Row> Pattern_Rows;
extern int pColor_Select;

// A stored pattern as the list shows it.
struct Pattern_Entry {
    std::int64_t PTNNO = 0;
    std::string PTNNAME;
};

// Every stored pattern, by number.
std::vector<Pattern_Entry> Pattern_List(platform::db::Database& db);
// The copies of a pattern by SEQNO (none for a number without rows).
std::vector<Pattern_Row> Pattern_Load(platform::db::Database& db, std::int64_t number);
// One more than the largest stored number; 1 for an empty table.
std::int64_t Pattern_Next_Number(platform::db::Database& db);

// Why a pattern cannot be registered: no name (blank once trimmed), no
// copies, more than six copies or a kind twice. Nothing when it can.
enum class Pattern_Problem { No_Name, No_Copies, Bad_Copies };
std::optional<Pattern_Problem> Pattern_Register_Problem(const std::string& name, const std::vector<Pattern_Row>& rows);

// The stored rows of pattern `number` (name and copies) as the layout
// screen shows them.
Shown_Rows Pattern_As_Shown_Read(platform::db::Database& db, std::int64_t number);

inline const std::string Pattern_Changed_Message = Changed_Since_Message("この納品書パターン", "登録");
inline const std::string Pattern_Gone_Message = Gone_Since_Message("この納品書パターン", "登録");
inline const std::string Pattern_Delete_Changed_Message = Changed_Since_Message("この納品書パターン", "削除");
inline const std::string Pattern_Delete_Gone_Message = Deleted_Since_Message("この納品書パターン");

// Stores a pattern in one transaction and returns its number: with
// `replace` the rows of `number` are replaced, otherwise a new number (the
// largest plus one, taken inside the transaction) is used. The name is
// stored as typed. A pattern with a problem (above) is refused with
// std::invalid_argument and nothing is changed. `shown`, when given, is the
// pattern as the screen showed it: a replace of a pattern another terminal
// changed or deleted since is refused with nothing changed
// (Settings_Refused); afterwards it holds the pattern as stored.
std::int64_t Pattern_Store(platform::db::Database& db, bool replace, std::int64_t number, const std::string& name,
                           const std::vector<Pattern_Row>& rows, Shown_Rows* shown = nullptr);

// The customers whose slips use the pattern.
std::int64_t Pattern_Users(platform::db::Database& db, std::int64_t number);
// Deletes a pattern and, in the same transaction, moves the customers that
// use it to the default pattern (the lowest number left), so that their
// slips keep printing. Returns the number of customers moved. The default
// pattern itself is refused with std::invalid_argument. `shown`, when
// given, is the pattern as the screen showed it: one another terminal
// changed or deleted since is refused with nothing changed
// (Settings_Refused).
std::int64_t Pattern_Delete(platform::db::Database& db, std::int64_t number, const Shown_Rows* shown = nullptr);

}  // namespace orvane
