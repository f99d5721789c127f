#pragma once
// The change of the database folder from the settings screen (DbBtn): the
// user picks the DATA.mdb to work on; after a question the folder of that
// file goes into the registry value DbPath and the program ends through
// the ordinary shut-down, which still works on the files in use. The next
// start opens the new folder.
//
// A file is taken only when the next start can open it: it must be named
// DATA.mdb (the name the start-up looks for) and be a database the program
// can read and write, with its archive OldDATA.mdb beside it. A refused
// file is told to the user before anything is asked, and nothing changes.
//
// The two files are one shop's data: slips and payments move from one to
// the other. An empty archive made beside a used DATA.mdb would hide the
// shop's past from every list and start a second archive that nothing can
// join again, so a folder without OldDATA.mdb is refused. The member
// directory JFTD.mdb is different: every member-list update replaces it
// whole, so a folder without it gets a new, empty one when the user agrees
// to the change.

#include <optional>
#include <string>

class QWidget;

namespace orvane {

struct Db_Folder_Choice {
    enum Kind {
        Unchanged,  // no such file, or the DATA.mdb in use: nothing is asked
        Refused,    // `message` says why
        Folder,     // `folder` (the file's folder) may be asked for
    } kind = Unchanged;
    std::string folder;
    std::string message;
    bool create_jftd = false;  // the folder has no JFTD.mdb: a new one is made
};

// What a chosen file means, against the DATA.mdb in use.
Db_Folder_Choice Db_Folder_Check(const std::string& chosen, const std::string& in_use);

// Makes the new folder usable by the next start (a missing JFTD.mdb); the
// text to show the user when that fails, nothing when it worked.
std::optional<std::string> Db_Folder_Prepare(const Db_Folder_Choice& choice);

// The button: the open-file dialog in the program folder, the check, the
// question, then DbPath and the shut-down. Messages stand above `button`.
void DbBtn_Click(QWidget& button);

}  // namespace orvane
