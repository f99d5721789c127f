#pragma once
// The import of the relay member list member.csv into the member directory
// M_JFTD_MEIBO of JFTD.mdb.
//
// The whole file is read first; only a file that reads as whole members is
// staged in W_KAIIN of Temp.Mdb, and the directory is then replaced from
// the staging copy together with the date in VER, in one transaction. A
// file that cannot be read, is not code page 932 (a UTF-8 file, bytes that
// are no character), has a line holding part of two members (a row with
// items missing or too many), a member code that is not five digits, an
// item longer than its column, ends inside a member or holds no member at
// all replaces nothing: the directory and its date stay as they were.

#include <string>

#include "app/core/values/value.h"

namespace orvane {

// What an import did.
struct Meibo_Import_Result {
    bool replaced = false;
    Date date{};         // the day of the import when replaced
    std::string error;   // why nothing was replaced, for the shop (empty for a missing file)
    int error_line = 0;  // the line of member.csv at fault, from 1 (0: none, as for the databases)
    int error_item = 0;  // the item of the member being read, 1 to 21 (0: none)
    int members = 0;     // members read from the file
};

// The zero date: "no import", returned for a missing file and a failure.
inline constexpr Date Meibo_Zero_Date{std::chrono::year{1899}, std::chrono::month{12}, std::chrono::day{30}};

// Reads, stages and replaces, without any message.
Meibo_Import_Result Meibo_Import_Run(const std::string& path);

// The import as the member-list update calls it: the day of the import
// when the directory was replaced; the zero date when there is no file at
// the path (nothing is opened or changed) or when the import failed, which
// it has then shown in a message box with the line and item of the file.
Date Jftd_Meibo_Import(const std::string& path);

// The text of that message box: the error, and the line and item of the
// file where there is one.
std::string Meibo_Import_Error_Text(const Meibo_Import_Result& result);

}  // namespace orvane
