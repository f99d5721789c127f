// The layer against the local CUPS queues of scripts/test-services, checked
// with lpstat and lpoptions: "Orvane_PDF" (the default, the full cups-pdf
// paper list) and "Orvane_A5" (A5, a Chou 3 envelope, user sizes between
// 2 × 3 and 6 × 10 inches).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/printing/forms.h"
#include "platform/printing/paper_table.h"
#include "platform/printing/printers.h"
#include "testsupport/testsupport.h"

namespace platform::printing {
namespace {

// Checks the printing layer against what the CUPS command-line tools report for the two test
// queues. The printer list and default are compared with lpstat, and the restricted queue's papers
// with its `lpoptions -l` PageSize choices. The full queue's media are compared with the server's
// media-supported attribute as ipptool prints it. Sizes are in tenths of a millimetre, so the
// restricted queue's 2 × 3 to 6 × 10 inch user range becomes 508 × 762 to 1524 × 2540. The forms
// test adds and then deletes its own forms, so it leaves the form list as it found it.
constexpr const char* kFull = "Orvane_PDF";
constexpr const char* kSmall = "Orvane_A5";

// Splits on any run of whitespace, so a blank or empty text gives an empty list.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The PageSize choices `lpoptions -l` lists, without the custom entry.
std::vector<std::string> PageSizeChoices(const std::string& queue) {
    // Only the first PageSize line is read. A line without a colon makes find return npos, and
    // npos + 1 wraps to 0, so the whole line is split. A queue without a PageSize line gives an
    // empty list.
    const auto r = testsupport::run({"lpoptions", "-p", queue, "-l"});
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("PageSize/")) continue;
        std::vector<std::string> out;
        for (std::string w : Words(line.substr(line.find(':') + 1))) {
            if (w.starts_with("Custom.")) continue;
            // The asterisk marks the PPD default and is stripped, so the default compares like any
            // other choice.
            if (w.starts_with("*")) w.erase(0, 1);
            out.push_back(w);
        }
        return out;
    }
    return {};
}

// Short-lived queues of other tests come and go meanwhile; the lists are
// compared without them.
TEST(Printers, ListAndDefaultAgreeWithLpstat) {
    const auto printers = EnumeratePrinters();
    ASSERT_TRUE(printers);
    std::vector<std::string> names;
    for (const auto& p : *printers)
        if (!p.hidden && !testsupport::is_short_lived_queue(p.name)) names.push_back(p.name);
    std::vector<std::string> expected = testsupport::lpstat_queues();
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    // The restricted queue must be among the listed ones, so an empty list on both sides cannot
    // pass the test.
    EXPECT_NE(std::find(names.begin(), names.end(), kSmall), names.end());

    // `lpstat -d` ends its line with the default's name, and the last word is taken as that name.
    const auto d = Words(testsupport::run({"lpstat", "-d"}).out);
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(DefaultPrinterName(), d.back());
}

TEST(Printers, DefaultFollowsTheUsersChoice) {
    // The per-user default, as `lpoptions -d` would set it for one user.
    testsupport::ScopedEnv lpdest("LPDEST", kSmall);
    EXPECT_EQ(DefaultPrinterName(), kSmall);
}

TEST(Printers, NamesCompareWithoutCase) {
    // The lower-case query still yields the queue's own spelling.
    EXPECT_EQ(FindPrinter("orvane_a5").value_or(""), kSmall);
    EXPECT_FALSE(FindPrinter("No Such Printer"));
    EXPECT_FALSE(FindPrinter(""));
    EXPECT_FALSE(GetPrinterInfo("No Such Printer"));
}

TEST(Printers, RestrictedQueueReportsItsPapersAndBounds) {
    const auto info = GetPrinterInfo("orvane_a5");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, kSmall);
    EXPECT_EQ(info->comment, "A5 and envelopes");
    EXPECT_EQ(info->location, "Test bench");
    EXPECT_EQ(info->port, "cups-pdf:/");
    EXPECT_EQ(info->config_name, "cups-pdf");
    EXPECT_NE(info->driver.find("Orvane A5"), std::string::npos) << info->driver;

    // The layer's two papers must be exactly the queue's two non-custom choices.
    EXPECT_EQ(PageSizeChoices(kSmall), (std::vector<std::string>{"A5", "EnvChou3"}));
    ASSERT_EQ(info->papers.size(), 2u);
    const Paper* a5 = FindPaperByCode(*info, 11);
    ASSERT_TRUE(a5);
    EXPECT_EQ(a5->name, "A5");
    // A5 is 148 × 210 mm, so 1480 × 2100 tenths.
    EXPECT_TRUE(WithinOnePercent(a5->width, 1480)) << a5->width;
    EXPECT_TRUE(WithinOnePercent(a5->length, 2100)) << a5->length;
    // 340 × 666 points is within a point of the Chou 3 envelope.
    const Paper* chou3 = FindPaperByCode(*info, 73);
    ASSERT_TRUE(chou3);
    // 340 pt / 72 × 25.4 ≈ 119.9 mm ≈ 1200, and 666 pt ≈ 235.0 mm = 2350.
    EXPECT_TRUE(WithinOnePercent(chou3->width, 1200)) << chou3->width;
    EXPECT_TRUE(WithinOnePercent(chou3->length, 2350)) << chou3->length;
    // Code 9 (A4) is not among this queue's papers.
    EXPECT_FALSE(FindPaperByCode(*info, 9));

    ASSERT_TRUE(info->user_sizes);
    // 144 pt = 2 in = 50.8 mm = 508 tenths; 6, 3 and 10 inches give 1524, 762 and 2540.
    EXPECT_EQ(info->bounds.min_width, 508);  // 144 pt
    EXPECT_EQ(info->bounds.max_width, 1524);
    EXPECT_EQ(info->bounds.min_length, 762);
    EXPECT_EQ(info->bounds.max_length, 2540);
    struct Case {
        int width, length;
        bool accepted;
    };
    // Both bounds are inclusive, because the exact minimum and maximum pass. One tenth past a
    // bound fails, and so do A4 (2100 wide, above 1524), zero and negative widths.
    for (const Case& c :
         {Case{1000, 1500, true}, Case{508, 762, true}, Case{1524, 2540, true}, Case{507, 1000, false},
          Case{1000, 2541, false}, Case{2100, 2970, false}, Case{0, 1000, false}, Case{-100, 1000, false}})
        EXPECT_EQ(AcceptsUserSize(*info, c.width, c.length), c.accepted) << c.width << "x" << c.length;

    const DevMode& dm = info->dev_mode;
    EXPECT_EQ(dm.device_name, kSmall);
    EXPECT_EQ(dm.paper_size, 11);
    EXPECT_EQ(dm.form_name, "A5");
    EXPECT_EQ(dm.orientation, kOrientPortrait);
    EXPECT_EQ(dm.scale, 100);
    // Only these bits have to be set, and other field bits may be set too.
    const std::uint32_t needed = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME;
    EXPECT_EQ(dm.fields & needed, needed);
    // The PPD's default resolution.
    EXPECT_EQ(dm.y_resolution, 300);
    EXPECT_NE(std::find(info->resolutions.begin(), info->resolutions.end(), 1200), info->resolutions.end());
}

TEST(Printers, FullQueueDefaultsToA4) {
    const auto info = GetPrinterInfo(kFull);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->dev_mode.paper_size, 9);
    EXPECT_EQ(info->dev_mode.form_name, "A4");
    // Every paper is a medium the server offers (ipptool asks it itself).
    const auto ipp = testsupport::run(
        {"ipptool", "-tv", std::string("ipp://localhost/printers/") + kFull, "get-printer-attributes.test"});
    std::string supported;
    std::istringstream lines(ipp.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("media-supported (") != std::string::npos) supported = line;
    ASSERT_FALSE(supported.empty());
    for (const Paper& p : info->papers)
        if (!p.media.empty()) {
            // A borderless variant is looked up by the media name before its "_borderless" suffix.
            // Without the suffix, find gives npos and the whole name is used.
            EXPECT_NE(supported.find(p.media.substr(0, p.media.find("_borderless"))), std::string::npos) << p.media;
        }
    for (int code : {1, 5, 8, 9, 11, 13, 20}) EXPECT_TRUE(FindPaperByCode(*info, code)) << code;
    const Paper* a4 = FindPaperByCode(*info, 9);
    ASSERT_TRUE(a4);
    EXPECT_TRUE(WithinOnePercent(a4->width, 2100));
    EXPECT_TRUE(WithinOnePercent(a4->length, 2970));
    // A zero left margin on A4 of the full queue.
    EXPECT_EQ(a4->margin_left, 0);
}

TEST(Forms, AFormIsAPaperOfThePrintersThatTakeItsSize) {
    ASSERT_EQ(AddForm("Test Form Large", 2000, 2000), AddFormResult::kAdded);
    ASSERT_EQ(AddForm("Test Form Small", 1000, 1000), AddFormResult::kAdded);
    // Form names compare without case, so the lower-case duplicate is refused whatever its size.
    EXPECT_EQ(AddForm("test form large", 500, 500), AddFormResult::kNameExists);
    EXPECT_EQ(AddForm("Zero", 0, 1000), AddFormResult::kBadSize);
    EXPECT_EQ(AddForm("Negative", 1000, -1), AddFormResult::kBadSize);

    const auto has = [](const PrinterInfo& info, const std::string& name) {
        return std::any_of(info.papers.begin(), info.papers.end(), [&](const Paper& p) { return p.name == name; });
    };
    const auto full = GetPrinterInfo(kFull);
    const auto small = GetPrinterInfo(kSmall);
    ASSERT_TRUE(full && small);
    EXPECT_TRUE(has(*full, "Test Form Large"));
    EXPECT_TRUE(has(*full, "Test Form Small"));
    // Forms appear only on queues whose user-size bounds take them: 2000 tenths exceeds the 1524
    // maximum width.
    EXPECT_FALSE(has(*small, "Test Form Large"));  // wider than 6 inches
    EXPECT_TRUE(has(*small, "Test Form Small"));

    const auto forms = Forms();
    ASSERT_GE(forms.size(), 2u);
    // User forms get codes from kFirstFormCode up, and each form gets its own code.
    EXPECT_GE(forms[0].code, kFirstFormCode);
    EXPECT_NE(forms[0].code, forms[1].code);
    // Deleting is case-blind as well, and a second delete of the same form fails.
    EXPECT_TRUE(DeleteForm("TEST FORM LARGE"));
    EXPECT_FALSE(DeleteForm("Test Form Large"));
    EXPECT_TRUE(DeleteForm("Test Form Small"));
}

TEST(PaperTable, CodesAndPwgNamesMapBothWays) {
    for (const PaperType& p : PaperTypes()) {
        // Each code leads back to its own entry in the table.
        EXPECT_EQ(PaperByCode(p.code), &p);
        if (*p.pwg) {
            // The round trip checks the width and not the entry itself, because one PWG name can
            // map to a different entry of the same size, as the ledger case below shows.
            const PaperType* back = PaperByPwg(p.pwg);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->width, p.width) << p.pwg;
        }
    }
    EXPECT_EQ(PaperByPwg("iso_a4_210x297mm")->code, 9);
    EXPECT_EQ(PaperByPwg("na_ledger_11x17in")->code, 3);  // Tabloid, not 11x17
    EXPECT_FALSE(PaperByPwg(""));
    EXPECT_FALSE(PaperByCode(256));
    // A difference of 20 from 2100 passes and 21 fails, so the tolerance stops short of a full 1%
    // of the second value.
    EXPECT_TRUE(WithinOnePercent(2100 + 20, 2100));
    EXPECT_FALSE(WithinOnePercent(2100 + 21, 2100));
}

}  // namespace
}  // namespace platform::printing
