/*
 * Builds the entries of the settings screen's form lists and printer lists. Each form list holds
 * its fixed entries, then the optional entries whose form file Find_File_Any_Case finds in the
 * format folder. Because of this, an entry's index can differ between folders, and callers map
 * stored values to indexes with Form_Entry_Index. Printer lists come from the visible print
 * queues, with the stored or default name preselected.
 */
#include "app/settings/settings_lists.h"

#include <algorithm>

#include "app/core/reports/file_lookup.h"
#include "app/core/values/value_routines.h"
#include "platform/printing/printers.h"

namespace orvane {
namespace {

// Pairs a list entry with the form file that must exist for it to be listed.
struct Optional_Form {
    Form_Entry entry;
    const char* file;
};

std::vector<Form_Entry> entries(std::vector<Form_Entry> fixed, const std::vector<Optional_Form>& optional,
                                const std::filesystem::path& format_folder) {
    // The installation spells the forms ".FVF", older folders ".fvf".
    for (const Optional_Form& form : optional)
        if (Find_File_Any_Case(format_folder.string(), form.file)) fixed.push_back(form.entry);
    return fixed;
}

}  // namespace

std::vector<Form_Entry> Nohin_Entries(const std::filesystem::path& format_folder) {
    // If only F1Nohinsho.fvf is present, the list has three entries and value 2 sits at index 2.
    return entries({{"白紙(3段)", -1}, {"定型伝票(3段)", 0}},
                   {{{"JFTD3色伝票", 1}, "伝票Color枠JFTD.fvf"}, {{"F1伝票", 2}, "F1Nohinsho.fvf"}}, format_folder);
}

std::vector<Form_Entry> Seikyu_Entries(const std::filesystem::path& format_folder) {
    return entries({{"白紙", -1}, {"白紙(2段)", 0}}, {{{"F1請求書", 1}, "F1Seikyusho.fvf"}}, format_folder);
}

int Form_Entry_Index(const std::vector<Form_Entry>& entries, int value) {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const Form_Entry& e) { return e.value == value; });
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

Printer_List Make_Printer_List(const std::vector<std::string>& installed, const std::string& stored,
                               const std::string& default_printer) {
    Printer_List list;
    list.names = installed;
    // A blank stored name falls back to the default printer's name, which is then looked up the
    // same way.
    const std::string wanted = Is_Blank(Value(stored)) ? default_printer : stored;
    const auto found = std::find(installed.begin(), installed.end(), wanted);
    // A wanted name not among the installed printers leaves selected at -1 and text empty.
    if (found != installed.end()) {
        list.selected = static_cast<int>(found - installed.begin());
        list.text = *found;
    }
    return list;
}

std::vector<std::string> Installed_Printer_Names() {
    std::vector<std::string> names;
    // When EnumeratePrinters gives nothing, the list is empty; hidden queues are skipped.
    if (const auto queues = platform::printing::EnumeratePrinters())
        for (const auto& queue : *queues)
            if (!queue.hidden) names.push_back(queue.name);
    return names;
}

}  // namespace orvane
