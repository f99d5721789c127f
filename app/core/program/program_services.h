#pragma once
// Services of other parts of the program that the application core calls
// at fixed points: the recovery of interrupted work and the version check
// at start-up, and the report-drawing control of the menu bar. The parts that provide them install them before
// the start-up runs; a service that is not installed is treated as one that
// failed, and the program goes on without it.

#include <functional>

#include "app/core/records/print_records.h"

class QWidget;

namespace orvane {

// Shows the start-up version check (the screen i_UpdateChk) modally and
// returns when it has closed itself.
void Set_Update_Check(std::function<void()> show_modal);

// Runs the installed version check with every error ignored; without one,
// nothing happens.
void Update_Check_Show();

// Finishes, before any database is opened, what a run cut off by a crash
// left half-done in the database folder (the online part's swap of
// received databases) and tells the user what was done. A failure is
// logged and the start-up goes on; without one installed, nothing happens.
void Set_Interrupted_Work_Recovery(std::function<void()> recover);
void Interrupted_Work_Recover();

// Creates the report-drawing control on the menu bar form `host` (its
// widget placed there under the control name "FvDraw") and returns the
// reference kept in Report_Draw.
using Report_Draw_Factory = std::function<Object_Ref(QWidget& host)>;
void Set_Report_Draw_Factory(Report_Draw_Factory factory);

// The control made by the installed factory; empty when there is no
// factory or the control could not be made (the printing routines then
// report that they cannot print).
Object_Ref Report_Draw_Create(QWidget& host);

}  // namespace orvane
