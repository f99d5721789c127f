#pragma once
// Another terminal of the shop: a forked process that works on the same
// DATA.mdb and OldDATA.mdb as the test, with a Temp.Mdb of its own in a
// folder of its own (a copy of the test's, made at its first use), as a
// second clerk's computer on the shop's shared database folder does.
// Header only, on the app tier like the rest of shop/.
//
// The work runs to its end before the call returns, so the test sees what
// it left; the child touches no window and ends without running the test
// process's clean-up.

#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/core/data/database_paths.h"
#include "testsupport/testsupport.h"

namespace testsupport {

// Runs `work` as the other terminal whose work file lies in `folder`.
// Returns 0 when the work returned, 1 when it threw, -1 when the process
// could not be run or did not end by itself.
inline int other_terminal_run(const std::filesystem::path& folder, const std::function<void()>& work) {
    // Connections are not shared across a fork: each side opens its own.
    orvane::Close_Databases();
    const std::filesystem::path temp = folder / "Temp.Mdb";
    std::filesystem::create_directories(folder);
    if (!std::filesystem::exists(temp)) std::filesystem::copy_file(orvane::Temp_Mdb_Path, temp);
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 0;
        try {
            orvane::Temp_Mdb_Path = temp.string();
            work();
            orvane::Close_Databases();
        } catch (...) {
            status = 1;
        }
        ::_exit(status);
    }
    return exit_code_of(child);
}

}  // namespace testsupport
