#pragma once
// The report engine's libraries in the program folder, registered into the
// program's registry so that their objects can be made by ProgID.

#include <string>
#include <vector>

namespace orvane {

struct Engine_Library {
    const char* file;     // the library's file in the program folder
    const char* prog_id;  // a ProgID it registers
};

// FvCore (the printers both controls share), FvDraw and FvView, in the
// order they are registered.
const std::vector<Engine_Library>& Engine_Libraries();

// Registers every engine library of `folder` whose ProgID is not already
// registered to that very file (a new installation, or a program folder
// that was moved or copied): the library's own register entry point writes
// its entries. A library that is missing or fails to register is written to
// the program's log and skipped; the program goes on without it.
void Engine_Libraries_Register(const std::string& folder);

}  // namespace orvane
