#pragma once
// The change of the database folder from the settings screen (DbBtn): the
// user picks the DATA.mdb to work on; after a question the folder of that
// file goes into the registry value DbPath and the program ends through
// the ordinary shut-down, which still works on the files in use. The next
// start opens the new folder.
//
// A file is taken only when the next start can open it: it must be named
// DATA.mdb (the name the start-up looks for) and be a database the program
// can read and write. A refused file is told to the user before anything
// is asked, and nothing changes.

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
};

// What a chosen file means, against the DATA.mdb in use.
Db_Folder_Choice Db_Folder_Check(const std::string& chosen, const std::string& in_use);

// The button: the open-file dialog in the program folder, the check, the
// question, then DbPath and the shut-down. Messages stand above `button`.
void DbBtn_Click(QWidget& button);

}  // namespace orvane
