#pragma once
// The upload work table W_JFTD_UPLOAD of Temp.Mdb: the relay slips to send,
// one row a slip, already in the forms the relay site takes (codes with
// leading zeros, joined telephone numbers, postal codes without hyphen,
// full-width texts, amounts net of tax). The send reads only this table;
// the batch send screen shows it and the user's ticks live in its FLG.

#include <cstdint>
#include <string>
#include <vector>

#include "app/slip_entry/relay_slip_state.h"
#include "platform/db/database.h"

namespace orvane {

// Empties the table and fills it with the slips of one-case group n (the
// slips whose UCHINO is n, sent before or not) or, for n = 0, with every
// relay slip not sent yet; every row ticked. True when it wrote any row.
// The table is rebuilt in one transaction. A database that cannot be read
// or written ends the program through the fatal-error report.
bool JFTD_Hachu_Upload_Select(std::int64_t n);

// The ticked slips of the table in the state they were chosen (their CDNO
// and SSDATE when the table was built). A database that cannot be read ends
// the program through the fatal-error report.
std::vector<Relay_Slip_State> JFTD_Hachu_Upload_Chosen();

// Unticks the rows of `slips` (DbError when the table cannot be written).
void JFTD_Hachu_Upload_Untick(const std::vector<std::int64_t>& slips);

// The same for the slip screens' send; a database that cannot be written
// ends the program through the fatal-error report.
void JFTD_Hachu_Upload_Leave_Out(const std::vector<std::int64_t>& slips);

// The table as a screen that shows it keeps it: a slip screen's send builds
// the table again for its own group while the batch screen is open, and
// the batch screen sends the rows it shows.
struct JFTD_Upload_Copy {
    std::vector<std::string> columns;
    std::vector<std::vector<platform::db::Value>> rows;  // in the table's order
};

// The table's rows and ticks now (DbError when it cannot be read).
JFTD_Upload_Copy JFTD_Hachu_Upload_Copy();

// Writes `copy` back, in one transaction, when the table holds other rows
// or other ticks; true when it did (DbError when it fails, the table then
// as it was).
bool JFTD_Hachu_Upload_Put_Back(const JFTD_Upload_Copy& copy);

}  // namespace orvane
