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
// transaction that decides which slips go (hachu_send_decision.h). The site's
// result written onto a slip takes away every row of that slip, in the
// write-back's transaction; a send the site refused, or one that certainly
// never reached it, takes away only the rows it wrote itself, so that an
// earlier send of the same slip whose outcome is still unknown stays
// recorded.

#include <cstdint>
#include <set>
#include <vector>

#include "platform/db/database.h"

namespace orvane {

// The rows one send wrote.
using Hachu_Send_Marks = std::vector<std::int64_t>;

// The slips recorded.
std::set<std::int64_t> Hachu_Unconfirmed_Read(platform::db::Database& data);

// Takes away the rows of one send, in one transaction (DbError when it
// fails, the rows then stay).
void Hachu_Unconfirmed_Unmark(platform::db::Database& data, const Hachu_Send_Marks& marks);

// Takes away every row of a slip whose result has been written; runs in
// the caller's transaction.
void Hachu_Unconfirmed_Answered(platform::db::Database& data, std::int64_t dno);

}  // namespace orvane
