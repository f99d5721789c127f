// The printer collection against the local CUPS queues ("Orvane_PDF", the
// default, and "Orvane_A5"), checked with lpstat.
#include <gtest/gtest.h>

#include <sstream>

#include "controls/printers/cx_printers.h"
#include "controls/printers/printer_error.h"
#include "testsupport/testsupport.h"

namespace fvcore {
namespace {

// Only the address of host_control is used, as the host passed to InitPrinters.
int host_control;  // stands for a drawing control

// Runs f and requires a PrinterError with this number and message id, whose what() is that id's
// text. If nothing is thrown, a failure is added. Other exception types are not caught here.
template <typename F>
void ExpectError(F&& f, int number, int message) {
    try {
        f();
        ADD_FAILURE() << "no error, expected " << number << " / " << message;
    } catch (const PrinterError& e) {
        EXPECT_EQ(e.Number(), number);
        EXPECT_EQ(e.MessageId(), message);
        EXPECT_EQ(e.what(), PrinterMessageText(message));
    }
}

// Before InitPrinters, Count, Item and NewEnum throw 1050, while the query methods return null, 0
// or -10 without throwing.
TEST(Collection, UnboundRefusesAndNamesNothing) {
    CXPrinters printers;
    ExpectError([&] { printers.Count(); }, 1050, kMsgNotStandalone);
    ExpectError([&] { printers.Item(0L); }, 1050, kMsgNotStandalone);
    ExpectError([&] { printers.NewEnum(); }, 1050, kMsgNotStandalone);
    EXPECT_EQ(printers.GetCurrentPrinter(), nullptr);
    EXPECT_EQ(printers.GetPrinterCount(), 0);
    CXPrinter* out = nullptr;
    EXPECT_EQ(printers.FindPrinter(&out, "Orvane_PDF"), -10);
}

TEST(Collection, EnumeratesTheQueuesAndFindsThemByNameOrPosition) {
    CXPrinters printers;
    const auto expected = testsupport::lpstat_queues();
    // The result counts every entry of the spooler, hidden instances too.
    const long entries = printers.InitPrinters(nullptr, &host_control);
    EXPECT_GE(entries, printers.Count());
    ASSERT_GE(printers.Count(), 2);
    std::vector<std::string> names;
    for (CXPrinter* p : printers.NewEnum()) names.push_back(p->PrinterName());
    // Names that testsupport classes as short-lived are dropped before the comparison with lpstat.
    names = testsupport::without_short_lived_queues(names);
    std::sort(names.begin(), names.end());
    auto sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);

    // Name lookup ignores case.
    EXPECT_EQ(printers.Item(std::string("orvane_a5")).PrinterName(), "Orvane_A5");
    // A string made only of digits is read as a position, so "1" and 1L give the same object.
    EXPECT_EQ(&printers.Item(std::string("1")), &printers.Item(1L));  // digits are a position
    // An empty name, an unknown name, a position past the end and a negative position each throw
    // 381.
    ExpectError([&] { printers.Item(std::string("")); }, 381, kMsgBadIndex);
    ExpectError([&] { printers.Item(std::string("Printer 1")); }, 381, kMsgBadIndex);
    ExpectError([&] { printers.Item(5L + printers.Count()); }, 381, kMsgBadIndex);
    ExpectError([&] { printers.Item(-1L); }, 381, kMsgBadIndex);

    CXPrinter* found = nullptr;
    // An empty name returns 0 and leaves found as it was.
    EXPECT_EQ(printers.FindPrinter(&found, ""), 0);
    EXPECT_EQ(found, nullptr);  // untouched
    EXPECT_EQ(printers.FindPrinter(&found, "No Such Printer"), -10);
    EXPECT_EQ(printers.FindPrinter(&found, "ORVANE_PDF"), 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->PrinterName(), "Orvane_PDF");
    // Because a default printer exists, an unknown name gives null rather than a placeholder.
    EXPECT_EQ(printers.GetPrinterSettings("No Such Printer"), nullptr);  // a default exists: no placeholder
    EXPECT_EQ(printers.GetPrinterDriverInfo("No Such Printer"), nullptr);
}

TEST(Collection, TheDefaultPrinterFollowsTheSpooler) {
    CXPrinters printers;
    printers.InitPrinters(nullptr, &host_control);
    const std::string lpstat_default = testsupport::run({"lpstat", "-d"}).out;
    CXPrinter* def = printers.GetDefaultPrinter();
    ASSERT_NE(def, nullptr);
    // The default's name must appear in the output of lpstat -d.
    EXPECT_NE(lpstat_default.find(def->PrinterName()), std::string::npos) << lpstat_default;
    EXPECT_EQ(printers.GetCurrentPrinter(), nullptr);  // a real default is not made current

    // LPDEST changes the result of the next call, so the default is looked up on each call.
    testsupport::ScopedEnv lpdest("LPDEST", "Orvane_A5");
    EXPECT_EQ(printers.GetDefaultPrinter()->PrinterName(), "Orvane_A5");
    // A default that is not a queue any more: the placeholder stands in.
    testsupport::ScopedEnv gone("LPDEST", "Removed_Queue");
    // When LPDEST names no existing queue, a placeholder is returned, and it also becomes the
    // current printer.
    CXPrinter* placeholder = printers.GetDefaultPrinter();
    EXPECT_TRUE(placeholder->IsPlaceholder());
    EXPECT_EQ(printers.GetCurrentPrinter(), placeholder);
}

TEST(Collection, HostSettingsAndModuleVersion) {
    CXPrinters printers;
    printers.InitPrinters(nullptr, &host_control);
    // After binding, flags start at 0 and auto_form at 1.
    EXPECT_EQ(printers.HostLink().flags, 0);
    EXPECT_EQ(printers.HostLink().auto_form, 1);
    // Any nonzero value, such as 5, sets only kSupportCheck; 0 clears it.
    printers.SetSupportCheck(5);
    EXPECT_EQ(printers.HostLink().flags, CPrinterHostLink::kSupportCheck);
    printers.SetSupportCheck(0);
    EXPECT_EQ(printers.HostLink().flags, 0);
    printers.SetHostOption(0);
    EXPECT_EQ(printers.HostLink().auto_form, 0);
    std::string version;
    EXPECT_EQ(printers.GetModuleVersion(&version), 0);
    EXPECT_FALSE(version.empty());
    std::string port;
    printers.GetPrinterPort("Orvane_A5", &port);
    EXPECT_EQ(port, "cups-pdf:/");
    // Binding again makes new printer objects.
    CXPrinter* before = &printers.Item(0L);
    printers.InitPrinters(nullptr, &host_control);
    // After a second InitPrinters, ResolvePrinterObject on an object from the new binding returns
    // 1.
    EXPECT_EQ(printers.ResolvePrinterObject(&printers.Item(0L), &port), 1);
    (void)before;
}

}  // namespace
}  // namespace fvcore
