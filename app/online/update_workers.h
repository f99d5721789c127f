#pragma once
// The workers of the live update that fetch program, form and database
// files from the update server and put them in place. Each connects anew
// with the update account, reports its own failure (beside `anchor`, the
// settings screen's S5 button) and answers whether everything it was given
// is in place. Every file is fetched into the Temp folder first and then
// installed under a temporary name and renamed over the old file, so a
// failed transfer or copy leaves the old file whole; the files of a list
// before a failing one stay installed, those after it are not fetched.

#include <string>
#include <vector>

class QWidget;

namespace orvane {

// The main program: fetched as "Orvane" into the Temp folder, where the
// updater shell takes it at the next logon, for which it is registered
// (SetAppShell) once the download is complete.
bool Program_Update(QWidget* anchor);

// Related programs into the program folder.
bool Related_Programs_Update(const std::vector<std::string>& names, QWidget* anchor);

// Report form files into the report form folder (Format_Folder).
bool Forms_Update(const std::vector<std::string>& names, QWidget* anchor);

// Database files where the program keeps them (Database_File_Path); each
// installed file's registry value (its name in lower case) gets the date
// and time of the installation.
bool Databases_Update(const std::vector<std::string>& names, QWidget* anchor);

// The downloaded main program in the Temp folder, and the installed one in
// the program folder.
std::string Downloaded_Program_File();
std::string Installed_Program_File();

}  // namespace orvane
