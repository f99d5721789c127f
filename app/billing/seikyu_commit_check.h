#pragma once
// The commit of an invoice candidate decides on the data as it is at that
// moment: inside the commit's transaction it works out again what the
// candidate stands on and refuses a candidate that no longer holds, because
// since the gathering (by another terminal) the customer was deleted, left
// the run's closing day or credit, or had its billing method, name or
// address changed; the customer was invoiced up to the closing date; its
// previous invoice is no longer the one gathered (cancelled, made again or
// superseded: compared by number, whatever its amount); a listed slip was
// corrected, billed or deleted; or, for a balance carried forward, the
// previous balance or a payment up to the closing date changed. Such a
// candidate is left as it was and the shop gathers again; nothing of it is
// committed.
//
// A slip entered after the gathering is not refused: the commit archives
// exactly the listed slips, and the new one stays open for the next invoice
// (the shop is told which).

#include <cstdint>
#include <string>
#include <vector>

#include "app/billing/seikyu_commit_rows.h"
#include "app/core/values/value.h"
#include "platform/db/database.h"

namespace orvane {

// A candidate refused because the data changed since it was gathered.
class Seikyu_Candidate_Changed : public Seikyu_Commit_Refusal {
public:
    using Seikyu_Commit_Refusal::Seikyu_Commit_Refusal;
};

// What a candidate showed of its customer and its receivables, as the
// gathering wrote it into W_SEIKYU.
struct Seikyu_Candidate_Shown {
    std::int64_t tscd = 0;
    Date closing{};
    platform::db::Value sime;                   // the run's closing-day code
    platform::db::Value skhoho;                 // the billing method the figures were made by
    std::string tsname, tskana, tszip, tsaddr;  // as stored, "" for Null
    std::int64_t previous_sno = 0;              // the latest invoice then, 0 none
    Currency zenzan = 0, nyukin = 0;
};

// Throws Seikyu_Candidate_Changed, naming what changed, when the candidate
// no longer holds. `live` is DATA.mdb with Temp.Mdb attached as "Work"
// (its W_SEIKYUS lists the candidate's slips), inside the commit's
// transaction.
void Seikyu_Candidate_Recheck(platform::db::Database& live, const Seikyu_Candidate_Shown& shown);

// Slip numbers as the commit's messages list them ("201, 202").
std::string Seikyu_Dno_Text(const std::vector<std::int64_t>& dnos);

// The customer's credit slips up to the closing date still open in
// DATA.mdb: after the commit, those entered since the gathering.
std::vector<std::int64_t> Seikyu_Slips_Left_Open(platform::db::Database& live, std::int64_t tscd, const Date& closing);

}  // namespace orvane
