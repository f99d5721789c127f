#pragma once
// File paths of the report engine: full paths, joining, access tests, and
// the resolution of a file name against a list of directories separated by
// ";" (the controls' FormPath, DocumentPath, CsvDataPath, ImagePath).
// Paths are UTF-8 with "/" as separator.

#include <optional>
#include <string>
#include <string_view>

namespace fv {

// Results of the path operations.
enum PathResult : int {
    kPathOk = 0,
    kPathNotFound = -1,     // the file or its folder does not exist
    kPathNoAccess = -2,     // exists but cannot be read, or another failure
    kPathNoDirectory = -3,  // the directory to use does not exist
    kPathInUse = -4,        // access denied, when the caller asked to tell it apart
};

// True for a path that starts with "/".
bool IsFullPath(std::string_view path);
// The directory and the name with one "/" between them; the name unchanged
// when the directory is empty or the name is a full path.
void AppendPath(std::string& result, std::string_view directory, std::string_view name);
// Opens the file for reading and closes it again: kPathOk, kPathNotFound,
// kPathInUse (with `report_in_use`, when access is denied; a folder counts as
// denied) or kPathNoAccess.
int GetFileAccessStatus(const std::string& path, bool report_in_use);
// Finds a file whose name differs from the last part of `path` only in the
// case of its letters (files of the installation are spelled in several
// cases); nullopt when there is none.
std::optional<std::string> FindFileIgnoringCase(const std::string& path);
// Resolves `name`: a full path that exists is taken; with `search_by_name`
// the name part of a full path that does not is searched for; a relative
// name is tried in each directory of `directory_list` in order (an empty
// directory is "."; an empty list tries "." once), a file spelled in another
// letter case counting as found. kPathOk with `result` set, else the status
// of the last test (kPathNotFound or kPathNoAccess).
int ResolveFilePath(std::string& result, std::string_view directory_list, std::string_view name, bool search_by_name);
// The directory with a trailing "/", after checking that it exists (the root
// is not checked): kPathOk, or kPathNoDirectory. An empty directory gives an
// empty result and kPathOk. `accept_system_entries` has no meaning here.
int PrepareDirectory(std::string& result, std::string_view directory, bool accept_system_entries);
// True for the root of the file system.
bool IsRootPath(std::string_view path);
// Creates the file only when it does not exist yet: kPathOk or kPathNoAccess.
int CreateNewFile(const std::string& path);

}  // namespace fv
