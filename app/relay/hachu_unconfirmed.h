#pragma once
// The relay slips whose send has an outcome the program cannot know: the
// site may have taken them (a reply cut off, timed out or unreadable, an
// "OK" that does not name them, a program ended during the post) while
// they still look unsent (SSDATE is Null). The record lies in DATA.mdb
// (J_HACHU_MIKAKUNIN), beside the slips, so that every terminal sharing
// the database sees it; a send never repeats one of these slips without
// asking first.
//
// A send writes one row per slip before its request leaves, in the
// transaction that decides which slips go (hachu_send_decision.h), with
// the time and its process tag, and marks its rows ended when the post is
// over without a known outcome. The site's result written onto a slip
// takes away every row of that slip, in the write-back's transaction; a
// send the site refused, or one that certainly never reached it, takes
// away only the rows it wrote itself, so that an earlier send of the same
// slip whose outcome is still unknown stays recorded.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace orvane {

// The rows one send wrote.
using Hachu_Send_Marks = std::vector<std::int64_t>;

// What the record tells of a slip's sends, as far as this terminal can know.
enum class Hachu_Record_State {
    Ended,    // every send ended without a known outcome
    Cut,      // a send's program (on this computer) ended during the post
    Unknown,  // a send of another computer, or of an older program, not marked ended: running or cut
    Running,  // a send is running on this computer now
};

// The rows of one slip's sends: their numbers and what they tell.
struct Hachu_Record {
    std::set<std::int64_t> rows;
    Hachu_Record_State state = Hachu_Record_State::Ended;
};

// The slips recorded.
std::set<std::int64_t> Hachu_Unconfirmed_Read(platform::db::Database& data);

// The record of slip `dno`; no rows when it has none.
Hachu_Record Hachu_Unconfirmed_Of(platform::db::Database& data, std::int64_t dno);

// Writes the row of a send of slip `dno` starting now, in the caller's
// transaction; gives its number.
std::int64_t Hachu_Unconfirmed_Mark(platform::db::Database& data, std::int64_t dno);

// Marks the rows of one send ended now (those still there).
void Hachu_Unconfirmed_Ended(platform::db::Database& data, const Hachu_Send_Marks& marks);

// Takes away the rows of one send, in one transaction (DbError when it
// fails, the rows then stay).
void Hachu_Unconfirmed_Unmark(platform::db::Database& data, const Hachu_Send_Marks& marks);

// Takes away every row of a slip whose result has been written; runs in
// the caller's transaction.
void Hachu_Unconfirmed_Answered(platform::db::Database& data, std::int64_t dno);

}  // namespace orvane
