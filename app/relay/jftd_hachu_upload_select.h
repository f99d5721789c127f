#pragma once
// The upload work table W_JFTD_UPLOAD of Temp.Mdb: the relay slips to send,
// one row a slip, already in the forms the relay site takes (codes with
// leading zeros, joined telephone numbers, postal codes without hyphen,
// full-width texts, amounts net of tax). The send reads only this table;
// the batch send screen shows it and the user's ticks live in its FLG.

#include <cstdint>

namespace orvane {

// Empties the table and fills it with the slips of one-case group n (the
// slips whose UCHINO is n, sent before or not) or, for n = 0, with every
// relay slip not sent yet; every row ticked. True when it wrote any row.
// The table is rebuilt in one transaction. A database that cannot be read
// or written ends the program through the fatal-error report.
bool JFTD_Hachu_Upload_Select(std::int64_t n);

}  // namespace orvane
