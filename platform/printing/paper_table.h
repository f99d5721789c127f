#pragma once
// The one table between the Windows paper codes (DMPAPER values, which
// forms, documents and hosts store) and the PWG media names CUPS speaks.
// Sizes are in tenths of a millimetre, portrait (width ≤ length) except for
// the papers whose code names a landscape sheet.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::printing {

inline constexpr int kPaperUser = 256;  // a user-defined size

struct PaperType {
    int code;          // DMPAPER value
    const char* pwg;   // PWG media name, empty when CUPS has none of that shape
    const char* name;  // the paper's name in lists
    int width;         // 0.1 mm
    int length;        // 0.1 mm
};

std::span<const PaperType> PaperTypes();
const PaperType* PaperByCode(int code);
// The first code of the table for a PWG name (codes sharing a size share
// the first one's name).
const PaperType* PaperByPwg(std::string_view pwg);

// Whether `value` lies within 1 % of `reference` (integer division, as the
// paper lookups compare).
bool WithinOnePercent(int value, int reference);

}  // namespace platform::printing
