#pragma once
// The print copy of a delivery slip: T_URIAGE and T_URIAGES of Temp.Mdb
// hold exactly the one slip being printed (its header row and all its
// lines), copied from DATA.mdb or, for an archived slip, from OldDATA.mdb.

#include <cstdint>

namespace orvane {

// Empties the copy and copies slip `dno` into it, in one transaction, naming
// every column. A slip the source does not hold leaves the copy empty.
void Slip_Print_Copy(std::int64_t dno, bool archived);

}  // namespace orvane
