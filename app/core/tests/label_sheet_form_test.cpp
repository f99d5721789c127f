// The installation's label sheet form as the build compiled it: a compound
// file whose "Contents" stream holds every object name the label prints
// fill (read with python3-olefile), and every one of them a data field with
// a character mask wide enough for what the prints put into it.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/core/reports/label_sheet.h"
#include "report_fixture.h"

namespace {

using namespace orvane;

TEST(LabelSheetForm, HoldsTheSixFieldsOfEveryLabelWithMasksForTheirTexts) {
    const std::filesystem::path form = report_test::built_forms() / Label_Sheet_Form;
    ASSERT_TRUE(std::filesystem::exists(form)) << form;

    std::string names;
    for (int n = 1; n <= Label_Sheet_Labels; ++n)
        for (const std::string& name : Label_Field_Names(n)) names += name + "\n";
    // A name is stored with its length in front of it.
    const auto found = testsupport::run_python(
        "import sys, olefile\n"
        "ole = olefile.OleFileIO(sys.argv[1])\n"
        "contents = ole.openstream('Contents').read()\n"
        "for name in sys.stdin.read().split():\n"
        "    key = bytes([len(name)]) + name.encode('ascii')\n"
        "    print(name, contents.count(key))\n",
        {form.string()}, names);
    std::istringstream lines(found.out);
    int checked = 0;
    for (std::string name, count; lines >> name >> count; ++checked) EXPECT_EQ(count, "1") << name;
    EXPECT_EQ(checked, Label_Sheet_Labels * 6);

    // The fields' masks as the form compiler prints them back.
    const std::string source =
        testsupport::run({(std::filesystem::path(ORVANE_BIN_DIR) / "orvane-formc").string(), "dump", form.string()})
            .out;
    const std::regex field(R"re(<FvData Name="([A-Z0-9_]+)"[^>]* Format="(X+)"[^>]*>)re");
    std::set<std::string> masked;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), field); it != std::sregex_iterator(); ++it) {
        const std::string whole = (*it)[0], name = (*it)[1], mask = (*it)[2];
        masked.insert(name);
        // Byte widths: code 10, postal code with its mark 20; an address or
        // name line keeps what it can show at the smallest size a shop
        // reads, on the lines of its box, where it shrinks its font.
        const bool address = name.rfind("JYUSHO", 0) == 0, person = name.rfind("SIMEI", 0) == 0;
        const int line = Shrink_Field_Most(address ? Label_Address_Line : Label_Name_Line, Label_Line_Points);
        const std::size_t needed = name.rfind("CD", 0) == 0      ? 10
                                   : name.rfind("YUBIN", 0) == 0 ? 20
                                                                 : static_cast<std::size_t>(line);
        EXPECT_GE(mask.size(), needed) << name;
        if (address || person) {
            EXPECT_NE(whole.find(R"(ShrinkToFit="1")"), std::string::npos) << name;
            // It wraps: the dump leaves the default out.
            EXPECT_EQ(whole.find(R"(AutoLineFeed="0")"), std::string::npos) << name;
        }
    }
    EXPECT_EQ(masked.size(), static_cast<std::size_t>(Label_Sheet_Labels * 6)) << "every field has a mask";
}

}  // namespace
