#pragma once
// The code masters a customer's row names, found again as its save writes.
//
// The customer screens' check found the collection and billing method and
// an offered closing day, and the pattern field offered the layout patterns
// there were. While the clerk answers the save's question, another
// terminal's code-master screen may stop offering the closing day, or its
// layout screen delete the pattern (which leaves the customers that name it
// as they are, so every slip print for such a customer fails). The save
// then stores nothing and names the code, with the field that holds it.

#include <cstdint>
#include <optional>

namespace orvane {

// What a customer screen's save holds the pattern to. Its methods and
// closing day are always found again: its check found them.
struct Tokuisaki_Codes_Checked {
    // The pattern field is shown (the slip forms with layout patterns); a
    // hidden one writes back what was loaded.
    bool pattern_shown = false;
    // The pattern the screen opened with, when it was gone already then: a
    // save that keeps it writes it back as it stood, unasked.
    std::optional<std::int64_t> pattern_gone_at_open;
};

// The facts above for a screen opening with pattern `ptnno`. DbError when
// the patterns cannot be read.
Tokuisaki_Codes_Checked Tokuisaki_Codes_Checked_At_Open(bool pattern_shown, std::int64_t ptnno);

// Inside the save's transaction (the lookups read Data_Db()), before
// anything is written: raises Master_Refused naming the first of the
// row's codes no longer in its master, or a closing day no longer offered,
// with the field that holds it ("In_KSHOHO", "In_SKHOHO", "In_SIME",
// "In_NOHINSHO").
void Tokuisaki_Codes_Refuse_Gone(std::int64_t kshoho, std::int64_t skhoho, std::int64_t sime, std::int64_t ptnno,
                                 const Tokuisaki_Codes_Checked& checked);

}  // namespace orvane
