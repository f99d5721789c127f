// The settings screen's form lists decided by the form files present, and
// its printer lists compared with what lpstat says of the print server.
#include <gtest/gtest.h>

#include <fstream>

#include "app/settings/settings_lists.h"
#include "platform/printing/printers.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;

// With no optional form file in the folder, each list holds only its two fixed entries, valued -1
// and 0. Each form file that appears adds one entry carrying its own stored value, and that value
// need not match the entry's position in the list.
TEST(FormLists, OptionalFormsAreOfferedOnlyWhenTheirFileExists) {
    testsupport::TempDir format{"settings-forms"};
    EXPECT_EQ(Nohin_Entries(format.path()), (std::vector<Form_Entry>{{"白紙(3段)", -1}, {"定型伝票(3段)", 0}}));
    EXPECT_EQ(Seikyu_Entries(format.path()), (std::vector<Form_Entry>{{"白紙", -1}, {"白紙(2段)", 0}}));

    // Only the file's presence counts; writing "x" is just enough to create it.
    std::ofstream(format.path() / fs::u8path("F1Nohinsho.fvf")) << "x";
    const std::vector<Form_Entry> without_colour = Nohin_Entries(format.path());
    EXPECT_EQ(without_colour, (std::vector<Form_Entry>{{"白紙(3段)", -1}, {"定型伝票(3段)", 0}, {"F1伝票", 2}}));
    // Form_Entry_Index turns a stored value into a list position. With three entries, value 2 sits
    // at position 2, while value 1 has no entry and gives -1.
    EXPECT_EQ(Form_Entry_Index(without_colour, 2), 2);
    EXPECT_EQ(Form_Entry_Index(without_colour, 1), -1);  // a stored form whose file is gone selects nothing

    std::ofstream(format.path() / fs::u8path("伝票Color枠JFTD.fvf")) << "x";
    std::ofstream(format.path() / fs::u8path("F1Seikyusho.fvf")) << "x";
    // Once the colour form exists, the list grows to four and the colour entry takes position 2,
    // so the F1 entry (value 2) moves to position 3.
    EXPECT_EQ(Nohin_Entries(format.path()).size(), 4u);
    EXPECT_EQ(Nohin_Entries(format.path())[2], (Form_Entry{"JFTD3色伝票", 1}));
    EXPECT_EQ(Seikyu_Entries(format.path()).back(), (Form_Entry{"F1請求書", 1}));
}

// The installation writes its forms as ".FVF"; a folder may hold any case.
TEST(FormLists, AFormIsFoundWhateverTheCaseOfItsFileName) {
    // Two spellings of each file name are tried: the installation's upper-case extension and a
    // mixed-case variant of the whole name.
    const struct {
        const char* nohin_colour;
        const char* nohin_f1;
        const char* seikyu_f1;
    } spellings[] = {
        {"伝票Color枠JFTD.FVF", "F1Nohinsho.FVF", "F1Seikyusho.FVF"},
        {"伝票COLOR枠jftd.fvf", "f1nohinsho.Fvf", "F1SEIKYUSHO.FVF"},
    };
    for (const auto& s : spellings) {
        // A fresh folder for each spelling, so files from the previous round are not counted.
        testsupport::TempDir format{"settings-forms"};
        for (const char* file : {s.nohin_colour, s.nohin_f1, s.seikyu_f1})
            std::ofstream(format.path() / fs::u8path(file)) << "x";
        EXPECT_EQ(Nohin_Entries(format.path()),
                  (std::vector<Form_Entry>{{"白紙(3段)", -1}, {"定型伝票(3段)", 0}, {"JFTD3色伝票", 1}, {"F1伝票", 2}}))
            << s.nohin_f1;
        EXPECT_EQ(Seikyu_Entries(format.path()).back(), (Form_Entry{"F1請求書", 1})) << s.seikyu_f1;
    }
}

TEST(PrinterLists, TheStoredNameOrTheDefaultIsSelected) {
    const std::vector<std::string> installed{"A", "B", "C"};
    struct Case {
        std::string stored;
        int selected;
        std::string text;
    };
    // Stored "C" is found at index 2; blank or spaces-only names fall to the default "B" at index
    // 1; a name that is not installed selects -1 with empty text.
    for (const Case& c : std::vector<Case>{{"C", 2, "C"}, {"", 1, "B"}, {"  ", 1, "B"}, {"Gone", -1, ""}}) {
        const Printer_List list = Make_Printer_List(installed, c.stored, "B");
        EXPECT_EQ(list.names, installed);
        EXPECT_EQ(list.selected, c.selected) << c.stored;
        EXPECT_EQ(list.text, c.text) << c.stored;
    }
}

// This test needs lpstat and a reachable print server.
TEST(PrinterLists, TheInstalledPrintersAreThoseLpstatNames) {
    // Without the short-lived queues other tests add and remove meanwhile.
    const std::vector<std::string> expected = testsupport::lpstat_queues();
    // Guards against an empty list passing the comparison with nothing to compare.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(testsupport::without_short_lived_queues(Installed_Printer_Names()), expected);

    // The blank lists' printer: the default destination lpstat -d names.
    const auto d = testsupport::run({"lpstat", "-d"}, "");
    const std::string marker = "system default destination: ";
    const std::size_t at = d.out.find(marker);
    ASSERT_NE(at, std::string::npos) << d.out;
    std::string name = d.out.substr(at + marker.size());
    // Drops the trailing CR, LF and spaces after the name, so that "B\n" compares as "B".
    name.erase(name.find_last_not_of("\r\n ") + 1);
    // With a blank stored name the text falls to the platform's default printer, which must be the
    // one lpstat -d reports.
    EXPECT_EQ(Make_Printer_List(Installed_Printer_Names(), "", platform::printing::DefaultPrinterName()).text, name);
}

}  // namespace
