#pragma once
// The updater shell OrvaneShell: at the logon after a program update it
// puts the downloaded main program (Temp/Orvane) in place of the installed
// one (Orvane) in its program folder and tells the user. It takes no
// arguments, opens no database and starts no other program; the user
// starts the updated program.

#include <filesystem>

namespace orvane {

// The shell's work in `program_folder`. Its one-time start entry is
// consumed first (as a run-once registration is when the session starts
// the program). Without a downloaded program it ends at once, silently.
// A downloaded copy that is no program for this machine (Program_Problem)
// is refused with a message and deleted; the installed program stays. Else the
// downloaded copy replaces the installed program through a
// temporary name, so that a failed copy leaves the installed program
// whole; the downloaded copy stays in Temp. The folder's install mark is
// held meanwhile; while another computer's install holds it past a short
// wait, the shell says so and leaves the program as it is (returns 1). Shows "Orvaneを最新版に更新しま
// した。" (title "Orvane Shell") and returns 0; after a failed step it shows
// the error's number and text and returns 1.
int Orvane_Shell_Run(const std::filesystem::path& program_folder);

}  // namespace orvane
