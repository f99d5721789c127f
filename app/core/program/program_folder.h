#pragma once
// The program folder: where the program's files, working folders and (as a
// rule) its database files lie.

#include <string>

namespace orvane {

// The folder of the running program file, without trailing separator, or
// the folder set with Set_Program_Folder.
std::string Program_Folder();

// Runs the program as if its file lay in `folder` (tests, and tools that
// start the program's code from elsewhere); "" goes back to the folder of
// the running program file.
void Set_Program_Folder(std::string folder);

// Makes the program folder the current directory; a failure is ignored.
void App_Dir_Set();

// `name` in `folder`, with one separator between them (a folder that is the
// root "/" gives "/name").
std::string Path_Join(const std::string& folder, const std::string& name);

// Whether `path` is `folder` or lies below it, decided on whole path
// components after making both absolute and resolving links and "..":
// "/shop/data" lies inside "/shop", "/shop2/data" does not.
bool Path_Inside(const std::string& path, const std::string& folder);

}  // namespace orvane
