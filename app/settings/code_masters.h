#pragma once
// The six code masters of DATA.mdb that the maintenance screen keeps: kinds
// of goods, purposes, units, closing days, products and payment methods.
// Codes and values always travel as bound parameters; each write is one
// statement. Database failures raise platform::db::DbError.

#include <cstdint>
#include <optional>
#include <string>

#include "app/core/data/shown_rows.h"

namespace orvane {

// The masters in the order of the screen's option buttons.
enum class Code_Master { Hinshu = 0, Yoto = 1, Tani = 2, Sime = 3, Shohin = 4, Nyhoho = 5 };

// A master's table, key and name columns, and whether its rows carry the
// relay network's flag JFLG. Closing days have no code to register.
struct Code_Master_Table {
    const char* table;
    const char* code;
    const char* name;
    bool relay_flag;
};
const Code_Master_Table& Code_Master_Table_Of(Code_Master master);

// What a pick grid of kinds, purposes, units or payment methods shows:
// CD, NAME (and JFLG where there is one), sorted by code.
std::string Code_Master_List_Sql(Code_Master master);
// The products grid: the product's columns with the names of its tax
// class (KZKBNNM) and unit (TANINM), sorted by code.
std::string Shohin_List_Sql();
// The closing days, in day order, with the day itself for code.
inline constexpr const char* Sime_List_Sql = "SELECT * FROM M_SIME ORDER BY SIME";

// A row of kinds, purposes, units or payment methods.
struct Code_Row {
    std::string name;    // trimmed; "" for Null
    bool relay = false;  // JFLG is True: one of the relay network's codes
};
std::optional<Code_Row> Code_Master_Find(Code_Master master, std::int64_t code);

// The row of a code as the maintenance screen shows it in its entry row
// (name, and for a product its unit, price and tax class); no row for a
// code not in use. DbError when it cannot be read.
Shown_Rows Code_Master_As_Shown_Read(Code_Master master, std::int64_t code);

// The shop's message for a row found, at the register or the delete, not
// as the screen showed it.
std::string Code_Master_Changed_Message(Rows_Since since, bool deleting);

// Adds the code with its name, or gives the existing row that name (as
// typed, untrimmed). JFLG of a new row takes the column's default.
// `shown`, when given, is the row as the screen showed it (none for a new
// code): one another terminal changed, deleted or registered since is
// refused with nothing written (Settings_Refused).
void Code_Master_Register(Code_Master master, std::int64_t code, const std::string& name,
                          const Shown_Rows* shown = nullptr);

// Deletes the row of the code from kinds, purposes, units, products or
// payment methods; a code without a row deletes nothing. `shown`, when
// given, is the row as the screen showed it: one changed or deleted since
// is refused with nothing deleted (Settings_Refused). Unless the clerk,
// asked about it, accepted that the code is in use (`use_accepted`), a code
// that slips, products or payments use by then is refused too (the next
// delete asks).
void Code_Master_Delete(Code_Master master, std::int64_t code, const Shown_Rows* shown = nullptr,
                        bool use_accepted = true);

// A product as the entry row shows and writes it.
struct Shohin_Row {
    std::string name;                  // SHNAME, trimmed when read
    std::optional<std::int64_t> tani;  // unit code; nothing for Null
    std::optional<std::int64_t> tanka;
    std::optional<std::int64_t> kzkbn;  // tax class
};
std::optional<Shohin_Row> Shohin_Find(std::int64_t code);

// Adds the product or overwrites its name, unit, price and tax class;
// PRTFLG of a new row takes the column's default. `shown` as for
// Code_Master_Register.
void Shohin_Register(std::int64_t code, const std::string& name, std::int64_t tani, std::int64_t tanka,
                     std::int64_t kzkbn, const Shown_Rows* shown = nullptr);

// Whether the closing day is offered in the closing-day lists (CHECK).
void Sime_Check_Set(std::int64_t sime, bool offered);

}  // namespace orvane
