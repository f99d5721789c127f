#pragma once
// Another terminal of the shop: a second clerk's program on the same
// DATA.mdb and OldDATA.mdb, with a work database (Temp.Mdb) of its own, as
// a second computer has. It is a forked process that runs the program's own
// routines; the test's process is the first terminal. Header only, on the
// app tier like the rest of shop/.
//
//     testsupport::Other_Terminal other;
//     ASSERT_TRUE(other.did([] { Tokuisaki_Save(5, changes); }));
//
// The test's own connections are closed before the fork (a connection is
// never shared by two processes); each side opens its files again when it
// next needs them.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <functional>

#include "app/core/data/database_paths.h"
#include "app/core/schema/database_files.h"
#include "testsupport/testsupport.h"

namespace testsupport {

class Other_Terminal {
public:
    // The exit status of work that threw.
    static constexpr int Threw = 101;

    // Starts `work` there and returns at once with the process's id.
    pid_t start(const std::function<int()>& work) {
        orvane::Close_Databases();
        const std::filesystem::path temp = folder_.path() / "Temp.Mdb";
        if (!std::filesystem::exists(temp))
            orvane::schema::create_database_file(orvane::schema::DatabaseFile::Temp, temp);
        const pid_t child = fork();
        if (child == 0) {
            int status = Threw;
            try {
                orvane::Temp_Mdb_Path = temp.string();
                status = work();
            } catch (...) {
                status = Threw;
            }
            _exit(status);
        }
        return child;
    }

    // Waits for a terminal `start` gave; its exit status (-1 when it did not
    // end by itself).
    static int ended(pid_t terminal) {
        int status = -1;
        if (terminal > 0) waitpid(terminal, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs `work` there to its end: its result, the process's exit status.
    int run(const std::function<int()>& work) { return ended(start(work)); }

    // Runs `work` there to its end: whether it got there without throwing.
    bool did(const std::function<void()>& work) {
        return run([&work] {
                   work();
                   return 0;
               }) == 0;
    }

private:
    TempDir folder_{"other-terminal"};
};

}  // namespace testsupport
