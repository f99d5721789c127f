// Paper lookups and form numbering of CPrinterPapers, the page set-up
// helpers SplitPath and CDevModeCache.
#include <gtest/gtest.h>

#include "controls/printers/dev_mode_cache.h"
#include "controls/printers/printer_papers.h"
#include "controls/printers/split_path.h"
#include "platform/printing/forms.h"

namespace fvcore {
namespace {

// The cases show the rule: only names with the exact, case-sensitive prefix followed by digits
// alone count, and the result is the smallest unused number from 1 up. For example, {1, 3} gives 2
// and {1, 2} gives 3. A 0 is not a gap, so {0, 1} gives 2.
TEST(NextFormNumber, FillsTheFirstGapOrGoesPastTheLargest) {
    struct Case {
        std::vector<std::string> names;
        int next;
    };
    const Case cases[] = {
        {{}, 1},
        {{"Folivra Form 1", "Folivra Form 3"}, 2},
        {{"Folivra Form 1", "Folivra Form 2"}, 3},
        {{"folivra form 2", "Other"}, 1},            // prefix without case
        {{"Folivra Form 2", "Folivra Form 2x"}, 1},  // not a number
        {{"Folivra Form 0", "Folivra Form 1"}, 2},
    };
    // The names are printed with a failure so that the failing case can be told apart.
    for (const Case& c : cases) EXPECT_EQ(NextFormNumber(c.names), c.next) << ::testing::PrintToString(c.names);
}

// The cases show the split. The folder keeps its trailing slash. The extension starts at the last
// dot, so "x.tar.gz" keeps "x.tar" as its name. A name that only starts with a dot has no
// extension. An empty path gives four empty parts.
TEST(SplitPath, SplitsFolderNameAndExtension) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
    };
    for (const Case& c : {Case{"/usr/lib/cups/backend/cups-pdf", "/usr/lib/cups/backend/", "cups-pdf", ""},
                          Case{"a/b/driver.ppd", "a/b/", "driver", ".ppd"}, Case{"x.tar.gz", "", "x.tar", ".gz"},
                          Case{"/etc/.hidden", "/etc/", ".hidden", ""}, Case{"", "", "", ""}}) {
        // drive starts as "x" so that the check below proves SplitPath overwrites it with an empty
        // string.
        std::string drive = "x", folder, name, ext;
        SplitPath(c.path, &drive, &folder, &name, &ext);
        EXPECT_EQ(drive, "");
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
    std::string name;
    // Null outputs are skipped; only the part asked for is written.
    SplitPath("/a/b.c", nullptr, nullptr, &name, nullptr);
    EXPECT_EQ(name, "b");
}

TEST(PrinterPapers, LooksUpTheRestrictedQueue) {
    CPrinterPapers papers("Orvane_A5", "cups-pdf:/");
    std::vector<PaperEntry> list;
    // The Orvane_A5 queue on the cups-pdf port lists two papers.
    EXPECT_EQ(papers.GetPapers(list), 2);
    int w = 0, l = 0;
    std::string name;
    // 0x1000B has bits above the low 16, and only its low 16 bits, 0xB = 11, are matched.
    EXPECT_TRUE(papers.FindPaper(0x1000B, &w, &l, &name));  // only the low 16 bits count
    EXPECT_EQ(name, "A5");
    int code = 0;
    EXPECT_TRUE(papers.FindPaperByName("A5", &code, &w, &l));
    EXPECT_EQ(code, 11);
    EXPECT_FALSE(papers.FindPaperByName("a5", &code, &w, &l));  // exact names
    EXPECT_TRUE(papers.FindPaperBySize(1480, 2100, &code, &name));
    EXPECT_EQ(code, 11);
    // 1480 * 102 / 100 = 1509 is about 2 % wider, so no paper matches; 1485 in the next test is
    // within 1 % and does match.
    EXPECT_FALSE(papers.FindPaperBySize(1480 * 102 / 100, 2100, &code, &name));  // 2 % off
    EXPECT_FALSE(papers.FindPaper(9, &w, &l, &name));

    // For a printer the spooler does not know, GetPapers gives -1, FindPaper fails even with null
    // outputs, and AddForm gives -4.
    CPrinterPapers unknown("No Such Printer", "");
    EXPECT_EQ(unknown.GetPapers(list), -1);
    EXPECT_FALSE(unknown.FindPaper(9, nullptr, nullptr, nullptr));
    EXPECT_EQ(unknown.AddForm(&name, 1000, 1000), -4);
}

TEST(PrinterPapers, FindOrAddFormRegistersAFormOnce) {
    CPrinterPapers papers("Orvane_A5", "cups-pdf:/");
    int code = 0, w = 0, l = 0;
    std::string name;
    // A listed paper within 1 % is taken as it is.
    EXPECT_EQ(papers.FindOrAddForm(&code, &name, &w, &l, 1485, 2100, true), 0);
    EXPECT_EQ(code, 11);
    // A size the printer lacks becomes a form, found again the next time.
    EXPECT_EQ(papers.FindOrAddForm(&code, &name, &w, &l, 1111, 1777, true), 0);
    // The new form gets a code at or above kFirstFormCode and a numbered name, and w echoes the
    // requested width.
    EXPECT_GE(code, platform::printing::kFirstFormCode);
    EXPECT_TRUE(name.starts_with("Folivra Form ")) << name;
    EXPECT_EQ(w, 1111);
    const int form_code = code;
    // A fresh object finds the form made above, so the form lives in the platform's form list and
    // not in the CPrinterPapers object.
    CPrinterPapers again("Orvane_A5", "cups-pdf:/");
    // With the last argument false, the same sizes multiplied by this factor resolve to the same
    // form code.
    EXPECT_EQ(again.FindOrAddForm(&code, &name, &w, &l, 1111 * 5669.291338582677, 1777 * 5669.291338582677, false), 0);
    EXPECT_EQ(code, form_code);
    // Off: no form; a size beyond the printer's bounds cannot be listed.
    CPrinterPapers off("Orvane_A5", "cups-pdf:/");
    // With AutoForm cleared, a missing size is not turned into a form and -3 comes back.
    off.AutoForm = 0;
    EXPECT_EQ(off.FindOrAddForm(&code, &name, &w, &l, 1222, 1333, true), -3);
    // Sizes beyond the printer's bounds, and a zero width, also give -3.
    EXPECT_EQ(papers.FindOrAddForm(&code, &name, &w, &l, 3000, 4000, true), -3);
    EXPECT_EQ(papers.FindOrAddForm(&code, &name, &w, &l, 0, 4000, true), -3);
    // No form of width 3000 exists in the platform's list, so the failed call registered nothing.
    for (const auto& f : platform::printing::Forms()) EXPECT_NE(f.width, 3000) << "a form that does not fit stays";
    // Forms are deleted by name, here the name held from the calls above.
    papers.DeleteForm(name);
}

// ResetDC returns false when it tries a reset, which always fails on this unstarted job, and true
// when it skips the reset because the fields that count are unchanged.
TEST(DevModeCache, ResetsOnlyWhenAPrintingFieldChanges) {
    platform::printing::PrintJob job;  // not started: every reset fails
    CDevModeCache cache;
    platform::printing::DevMode dm;
    dm.paper_size = 9;
    EXPECT_FALSE(cache.ResetDC(job, dm));  // the first call always resets
    // The DevMode is stored even though its reset failed.
    EXPECT_TRUE(cache.IsUnchanged(dm));
    dm.scale = 50;
    dm.collate = 1;
    // scale and collate changed, but the call still skips the reset.
    EXPECT_TRUE(cache.ResetDC(job, dm));  // scale and collation do not count
    // Two 33-byte names differ only in their last byte.
    dm.form_name = std::string(32, 'a') + "x";
    platform::printing::DevMode other = dm;
    other.form_name = std::string(32, 'a') + "y";
    cache.Store(dm);
    // Only the first 32 bytes of form_name are compared, so these names match.
    EXPECT_TRUE(cache.IsUnchanged(other));  // beyond 32 bytes
    other.duplex = 2;
    // duplex is one of the fields that count.
    EXPECT_FALSE(cache.IsUnchanged(other));
    // Reset empties the cache, so the next ResetDC tries again.
    cache.Reset();
    EXPECT_FALSE(cache.ResetDC(job, dm));
}

}  // namespace
}  // namespace fvcore
