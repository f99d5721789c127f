#pragma once
// Looking a code up in its master table of DATA.mdb.

#include <string_view>

#include "app/core/values/value.h"

namespace orvane {

// Looks up `code` in the master of `kind` and leaves the columns in
// Master_Result; slots that the kind does not write keep what an earlier
// lookup left there. Returns true when the code was found, and also when
// the code is blank (then nothing is looked up and Master_Result is left
// as it is); false when no row has the code.
//
// Kinds and the slots they write (columns by name; "text" means Null gives
// "" and text is trimmed, numbers come back as their text):
//   "SIME"       0 SIME, 1 BIKO (as stored) of an offered closing day
//                (CHECK true); not found: slots 0 and 1 := "".
//   "SHOHIN"     0 SHCD (as stored), 1 SHNAME, 2 TANI, 4 TANKA, 5 KZKBN;
//                3 TANINM and 6 KZKBNNM when the unit and tax class exist.
//   "TOKUISAKI"  0 TSNAME .. 5 TSTEL3, 6 SKHOHO, 7 SKHOHONM, 8 KSHOHO,
//                9 KSHOHONM, 10 KZHOHO, 11 KZHOHONM, 12 SIME, 13 ZAN,
//                14 the closing day's BIKO.
//   "TODOKE"     0 TDNAME .. 5 TDTEL3, 6 TDBIKO.
//   "URIAGE"     none: whether the slip exists.
//   "NOHINSHO"   0 PTNNAME of the layout pattern; not found: slot 0 := "".
//   "KSHOHO", "KZHOHO", "SKHOHO", "URKBN", "KZKBN", "HINSHU", "YOTO",
//   "TANI", "NYHOHO"   0 the code's name; not found: slot 0 := "".
// The code is taken as the leading number of its text ("abc" looks up 0);
// a product code that is not a number is found nowhere. Any other kind is
// a mistake of the caller (std::invalid_argument). Database failures raise
// platform::db::DbError.
bool Master_Get(std::string_view kind, const Value& code);

}  // namespace orvane
