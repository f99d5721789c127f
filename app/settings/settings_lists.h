#pragma once
// The entries of the settings screen's lists: the delivery-slip and invoice
// forms (the optional ones only when their form file is installed) and the
// printers, with the entry a stored value selects.

#include <filesystem>
#include <string>
#include <vector>

namespace orvane {

struct Form_Entry {
    std::string caption;
    int value;  // the stored NOHINSHO or SEIKYUSHO
    bool operator==(const Form_Entry&) const = default;
};

// In_Nohin and In_Seikyu: the fixed entries, then each optional one whose
// form file exists in `format_folder`.
std::vector<Form_Entry> Nohin_Entries(const std::filesystem::path& format_folder);
std::vector<Form_Entry> Seikyu_Entries(const std::filesystem::path& format_folder);
// The index of the entry holding `value`; -1 when none does.
int Form_Entry_Index(const std::vector<Form_Entry>& entries, int value);

// One printer list: every installed printer in the system's order, the
// entry of the stored name selected, or the default printer's when the name
// is blank; a name no printer has selects nothing and leaves the text empty.
struct Printer_List {
    std::vector<std::string> names;
    int selected = -1;
    std::string text;
};
Printer_List Make_Printer_List(const std::vector<std::string>& installed, const std::string& stored,
                               const std::string& default_printer);

// The device names of the installed printers, each queue once; empty when
// the print server cannot be reached.
std::vector<std::string> Installed_Printer_Names();

}  // namespace orvane
