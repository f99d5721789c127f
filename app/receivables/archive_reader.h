#pragma once
// Lists that show archived rows (payments of earlier invoices, balance rows
// of earlier months) read OldDATA.mdb through their grid's own connection
// to DATA.mdb, with the archive attached under Attached_Archive::Schema for
// as long as the screen keeps that connection. They only read it.

namespace platform::forms {
class GridDataControl;
}

namespace orvane {

// Attaches OldData_Mdb_Path to the data control's connection unless it is
// attached already (DbError when it cannot be).
void Attach_Archive_For_Reading(platform::forms::GridDataControl& data);

}  // namespace orvane
