#pragma once
// The database half of the invoice commit: every candidate of W_SEIKYU
// ticked for closing becomes a numbered invoice. Each candidate is committed
// as one unit (a savepoint inside a transaction over DATA.mdb with the
// archive OldDATA.mdb and the work file Temp.Mdb attached, the transaction
// made durable every few candidates), so that it is either wholly committed
// or, after any failure (a refused statement, a slip that is no longer
// there, a kill of the program), exactly as before:
//
// - the next invoice number of the closing date's month (S_SNO), written
//   into the candidate's SNO, which also marks it as committed;
// - the customer's previous invoice moved into the archive and the new one
//   stored as its only invoice in DATA.mdb;
// - the customer's payments up to the closing date moved into the archive
//   with the invoice number and archive numbers following the archive's
//   highest;
// - the slips listed for the candidate in W_SEIKYUS moved into the archive
//   with the issue date and the invoice number, their lines unchanged;
// - the closing date recorded on the customer.
//
// Before any of it, the candidate is worked out again from the data as it
// is inside that transaction (seikyu_commit_check.h): one that changed
// since the gathering is refused, and the shop gathers again. Every copy is
// checked to have copied all rows before its source rows are deleted.
//
// Between two batches another terminal's save that is waiting for the
// files goes first (platform/db/writer_turn.h): it waits for one batch at
// most, never for the whole commit.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvane {

// A candidate that could not be committed, and why (the user's text).
struct Seikyu_Commit_Failure {
    std::int64_t tscd = 0;
    std::string reason;
    bool regather = false;  // the data changed since the gathering
};

// A committed customer's credit slips up to the closing date that were
// entered after the gathering: not on its invoice, left for the next one.
struct Seikyu_Commit_Left_Open {
    std::int64_t tscd = 0;
    std::vector<std::int64_t> dnos;
};

struct Seikyu_Commit_Outcome {
    std::vector<std::int64_t> committed;  // the new invoice numbers, in commit order
    std::vector<Seikyu_Commit_Failure> failures;
    std::vector<Seikyu_Commit_Left_Open> left_open;
};

// A candidate the commit refuses, with the user's text.
class Seikyu_Commit_Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether W_SEIKYU holds a candidate ticked for closing.
bool Seikyu_Any_Close_Ticked();

// Commits, in the work table's order, every candidate ticked for closing
// that is not committed yet; a failed one is logged, left as it was and
// listed, and the others go on. When another terminal holds the data, the
// candidates the lock kept from being committed and those after them are
// all failed after that one wait (each logged and listed), not tried one
// batch after another.
Seikyu_Commit_Outcome Seikyu_Commit_Candidates();

// Before the committed invoices are printed: candidates still ticked for
// closing but not committed (a failed commit) are unticked, so that the
// print, which takes the rows ticked for closing and printing, leaves them
// out. Returns them, for the clean-up to tick again.
std::vector<std::int64_t> Seikyu_Hold_Uncommitted();

// The clean-up after the print: the committed candidates leave W_SEIKYU;
// the held ones are ticked for closing again. Candidates not ticked for
// closing stay as they are.
void Seikyu_Commit_Cleanup(const std::vector<std::int64_t>& held);

// The message telling the user which candidates were left as they were.
std::string Seikyu_Commit_Failure_Text(const std::vector<Seikyu_Commit_Failure>& failures);

// The message naming the slips left for the next invoice ("" when none).
std::string Seikyu_Left_Open_Text(const std::vector<Seikyu_Commit_Left_Open>& left_open);

}  // namespace orvane
