#pragma once
// Storing a checked slip as a new sales slip: its number from the month's
// counter, the destination and customer masters registered or changed as
// the save options chose, the lines in T_URIAGES, the slip in T_URIAGE and
// the customer's balance recomputed.
//
// All of it is one immediate transaction on DATA.mdb: a failure at any
// point (or the process dying) leaves neither a slip nor lines nor master
// changes nor a used slip number behind.

#include <cstdint>
#include <stdexcept>

#include "app/slip_entry/meisai_lines.h"
#include "app/slip_entry/slip_insert_fields.h"
#include "app/slip_entry/slip_masters_checked.h"

class QWidget;

namespace orvane {

// A slip that the checks before saving would have refused: an amount beyond
// the money range, or a delivery date that is no real calendar day (which
// Date_Make would roll over into another) or lies beyond next year; or an
// orderer to register under a typed code a former customer's rows still
// name. The message says which.
class Slip_Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stores the slip and returns its number. Reads Slip_Save_Rec.Todoke_Mode
// and Tokuisaki_Mode as the save options left them (0 register, 1 change
// the master, 2 not needed). `lines` are read for an own-shop slip only.
// Failures raise (Slip_Refused for what the checks refuse, and for a credit
// slip dated in a month another terminal closed since this one loaded its
// settings (Closed_Month_Message); then platform::db::DbError and the
// like); nothing is stored then.
//
// `checked`, when given, is the slip's destination and customer as the
// check compared them: one another terminal registered, changed or deleted
// since is refused too (Slip_Refused; slip_masters_checked.h), and so is a
// code of a code master deleted since (slip_codes_present.h).
std::int64_t Slip_Insert(const Slip_Fields& fields, const Meisai_Array& lines,
                         const Slip_Masters_Checked* checked = nullptr);

// The screen's save: Slip_Insert on the fields of `form`, with the
// hourglass. A refused slip is told beside the form's B1, and another
// terminal's lock in Japanese; both give 0 (nothing stored, the slip stays
// on the screen). Any other failure ends the
// program through the fatal-error report ("B_Slip_Main_Update").
std::int64_t B_Slip_Main_Update(const QWidget* form, const Meisai_Array& lines,
                                const Slip_Masters_Checked* checked = nullptr);

}  // namespace orvane
