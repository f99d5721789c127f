#pragma once
// User paper forms kept by the printing layer, as a print server keeps
// them: named sizes that every printer accepting that user size lists among
// its papers (printers.h), each with a paper code of its own from
// kFirstFormCode up. The forms live as long as the process.

#include <string>
#include <vector>

namespace platform::printing {

inline constexpr int kFirstFormCode = 512;

struct Form {
    std::string name;
    int width = 0;   // 0.1 mm
    int length = 0;  // 0.1 mm
    int code = 0;
};

enum class AddFormResult { kAdded, kNameExists, kBadSize };

// A new form; names compare without case. A size of zero or below is
// refused.
AddFormResult AddForm(const std::string& name, int width, int length);
// False when there is no form of that name.
bool DeleteForm(const std::string& name);
// Every form in the order of adding.
std::vector<Form> Forms();
// Changes with every form added or deleted: papers read at one generation
// stay true while it lasts.
int FormsGeneration();

}  // namespace platform::printing
