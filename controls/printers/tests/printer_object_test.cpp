// Printer objects on the local CUPS queues: settings read from the spooler,
// changes recorded as change codes, the support check, units, SetFormSize
// and the acceptable-paper test.
#include <gtest/gtest.h>

#include "controls/printers/cx_printers.h"
#include "controls/printers/printer_error.h"
#include "engine/base/units.h"
#include "engine/model/form/fv_form_info.h"
#include "platform/printing/forms.h"
#include "testsupport/testsupport.h"

namespace fvcore {
namespace {

// Only its address is used, as the control that owns the printers and their forms.
int host_control;
// A second control, whose form SetFormSize must refuse.
int other_control;
// Form lengths are kept in their own units; FormOf multiplies tenths of a millimetre by this
// factor.
constexpr double kFormUnitsPerTenthMm = 5669.291338582677;

// Passes only when f throws PrinterError with both the expected number and the expected message
// id. Returning normally is a failure, and any other exception type escapes the test.
template <typename F>
void ExpectError(F&& f, int number, int message) {
    try {
        f();
        ADD_FAILURE() << "no error, expected " << number << " / " << message;
    } catch (const PrinterError& e) {
        EXPECT_EQ(e.Number(), number);
        EXPECT_EQ(e.MessageId(), message);
    }
}

class PrinterObject : public ::testing::Test {
protected:
    void SetUp() override { printers.InitPrinters(nullptr, &host_control); }
    CXPrinter& A5() { return printers.Item(std::string("Orvane_A5")); }
    CXPrinter& Full() { return printers.Item(std::string("Orvane_PDF")); }
    // Collects the code of each recorded change, sorted so that tests compare them regardless of
    // record order.
    std::vector<std::uint16_t> RecordedCodes(CXPrinter& p) {
        std::vector<std::uint16_t> codes;
        p.ChangeRecord().ForEach(
            [&](const fv::CFieldKey&, const fv::CFieldValue& v) { codes.push_back(v.Change->code); });
        std::sort(codes.begin(), codes.end());
        return codes;
    }

    testsupport::ScopedRegistry registry;
    CXPrinters printers;
};

TEST_F(PrinterObject, ReadsItsSettingsFromTheSpooler) {
    CXPrinter& p = A5();
    // A new object starts unloaded. PrintScale answers 0 without loading, while PaperSize triggers
    // the load that sets LoadState to 1.
    EXPECT_EQ(p.LoadState(), 0);
    EXPECT_EQ(p.PrintScale(), 0);  // readable before any load
    EXPECT_EQ(p.PaperSize(), 11);
    EXPECT_EQ(p.LoadState(), 1);
    EXPECT_EQ(p.PaperName(), "A5");
    EXPECT_EQ(p.Orientation(), 1);
    EXPECT_EQ(p.PrintScale(), 100);
    EXPECT_EQ(p.Comment(), "A5 and envelopes");
    EXPECT_EQ(p.Location(), "Test bench");
    EXPECT_EQ(p.DriverConfigName(), "cups-pdf");
    EXPECT_NE(p.DeviceName().find("Orvane A5"), std::string::npos);
    EXPECT_GT(p.DriverVersion(), 0);
    EXPECT_EQ(p.YResolution(), 300);
    EXPECT_EQ(p.BinName(), "");
    EXPECT_TRUE(RecordedCodes(p).empty());
}

TEST_F(PrinterObject, OrientationReadsOneForAnythingButTwo) {
    CXPrinter& p = Full();
    // Each round reloads the printer and then overwrites the stored orientation directly; 0, 1 and
    // 3 all read back as 1.
    for (std::uint32_t stored : {0u, 1u, 3u}) {
        p.Load();
        p.Settings().Orientation = stored;
        EXPECT_EQ(p.Orientation(), 1) << stored;
    }
    p.SetOrientation(2);
    EXPECT_EQ(p.Orientation(), 2);
    // Setting through the property raises the orientation's fix flag and nothing else.
    EXPECT_EQ(p.Settings().ChangeFlag, fv::CPageSettings::kFixOrientation);
}

TEST_F(PrinterObject, PaperSizeWithAndWithoutTheSupportCheck) {
    CXPrinter& p = A5();
    p.SetPaperSize(9999);  // check off: recorded as it is, nothing else
    EXPECT_EQ(RecordedCodes(p), (std::vector<std::uint16_t>{1501}));
    EXPECT_EQ(p.PaperSize(), 9999);
    printers.SetSupportCheck(1);
    // With the check on, an unknown code and a code this queue lacks raise the same 482.
    ExpectError([&] { p.SetPaperSize(9999); }, 482, kMsgNotSupported);
    ExpectError([&] { p.SetPaperSize(9); }, 482, kMsgNotSupported);  // no A4 on this queue
    p.SetPaperSize(256);                                             // a user size never raises
    p.SetPaperSize(11);
    // The later successful sets add 1502, 1503 and 1512 beside 1501. Since 1501 appears only once
    // after three accepted paper changes, a repeated change does not add a second record.
    EXPECT_EQ(RecordedCodes(p), (std::vector<std::uint16_t>{1501, 1502, 1503, 1512}));
    EXPECT_EQ(p.PaperName(), "A5");
    EXPECT_NEAR(p.PaperWidth(), 1485, 5);
    // The name follows from the code, so its fix flag stays clear.
    EXPECT_EQ(p.Settings().ChangeFlag & fv::CPageSettings::kFixPaperName, 0u);

    // The placeholder-free reset forgets everything.
    printers.ResetPrinterInfo("Orvane_A5");
    // Reset drops the change record and the loaded state together.
    EXPECT_TRUE(RecordedCodes(p).empty());
    EXPECT_EQ(p.LoadState(), 0);
}

TEST_F(PrinterObject, PaperNameFindsThePaper) {
    CXPrinter& p = Full();
    // Setting a name looks the paper up and records the same four codes as a paper-size change.
    p.SetPaperName("A5");
    EXPECT_EQ(RecordedCodes(p), (std::vector<std::uint16_t>{1501, 1502, 1503, 1512}));
    EXPECT_EQ(p.PaperSize(), 11);
    // With the check off, an unknown name is kept as given.
    p.SetPaperName("No Such Paper");
    EXPECT_EQ(p.PaperName(), "No Such Paper");
    printers.SetSupportCheck(1);
    ExpectError([&] { p.SetPaperName("No Such Paper"); }, 482, kMsgNotSupported);
}

TEST_F(PrinterObject, LengthsInTheHostsUnit) {
    CXPrinter& p = Full();
    p.SetPaperWidth(1234);  // tenths of a millimetre until the host sets a unit
    EXPECT_EQ(p.Settings().PaperWidth, 1234);
    printers.SetPrinterUnit(fv::kUnitMm);
    // 1234 tenths read back as 123 mm, and 250 mm is stored as 2500 tenths.
    EXPECT_EQ(p.PaperWidth(), 123);
    p.SetPaperLength(250);
    EXPECT_EQ(p.Settings().PaperLength, 2500);
    // A length the record cannot hold is refused, not wrapped.
    ExpectError([&] { p.SetPaperLength(4000); }, 380, kMsgBadLength);
    ExpectError([&] { p.SetPaperLength(-4000); }, 380, kMsgBadLength);
    EXPECT_EQ(p.Settings().PaperLength, 2500);
}

TEST_F(PrinterObject, SupportCheckFollowsTheFieldMask) {
    CXPrinter& p = A5();
    printers.SetSupportCheck(1);
    // cups-pdf offers no bins and no TrueType options.
    ExpectError([&] { p.DefaultSource(); }, 482, kMsgNotSupported);
    ExpectError([&] { p.SetTTOption(2); }, 482, kMsgNotSupported);
    EXPECT_NO_THROW(p.SetCopies(2));
    EXPECT_EQ(p.Copies(), 2);
    // Turning the check off lets the same TrueType option through and records it.
    printers.SetSupportCheck(0);
    EXPECT_NO_THROW(p.SetTTOption(2));
    EXPECT_EQ(p.TTOption(), 2);
}

TEST_F(PrinterObject, AnUnknownQueueFailsToLoad) {
    CXPrinter ghost(&printers, "Removed_Queue");
    ExpectError([&] { ghost.PaperSize(); }, 482, kMsgNoPrinterInfo);
    // Both the failed load and the 0 state come from the unknown queue name.
    EXPECT_EQ(ghost.LoadState(), 0);  // tried again next time
    // A collection that was never bound makes its printers raise 1050, even when asked for their
    // name.
    CXPrinters unbound;
    CXPrinter orphan(&unbound, "Orvane_PDF");
    ExpectError([&] { orphan.PaperSize(); }, 1050, kMsgNotStandalone);
    ExpectError([&] { orphan.PrinterName(); }, 1050, kMsgNotStandalone);
}

// Builds a form from lengths in tenths of a millimetre converted into form units. The cast
// truncates any fraction of a unit.
fv::FvFormInfo& FormOf(fv::FvFormInfo& form, int paper, int width_tenths, int length_tenths, int orientation) {
    form.PaperSize = paper;
    form.PaperWidth = static_cast<std::int32_t>(width_tenths * kFormUnitsPerTenthMm);
    form.PaperLength = static_cast<std::int32_t>(length_tenths * kFormUnitsPerTenthMm);
    form.Orientation = orientation;
    return form;
}

TEST_F(PrinterObject, SetFormSizeFitsTheFormToThePrinter) {
    fv::FvFormInfo form;
    // An A4 form: the full queue takes it; the A5 queue cannot.
    FormOf(form, 2, 2100, 2970, 1);
    // The form's code 2 is not kept as it is: the full queue reads back 9 afterwards.
    EXPECT_EQ(Full().SetFormSize({&host_control, &form}), 0);
    EXPECT_EQ(Full().PaperSize(), 9);
    EXPECT_EQ(A5().SetFormSize({&host_control, &form}), -21);
    EXPECT_EQ(A5().Settings().PaperSize, 9u);  // recorded all the same

    // A user size inside the A5 queue's bounds becomes a form of it.
    FormOf(form, 256, 1050, 1900, 2);
    // Orientation 2 carries over, and the width of 1050 tenths survives the round trip through
    // form units.
    EXPECT_EQ(A5().SetFormSize({&host_control, &form}), 0);
    // The new paper code is at or above kFirstFormCode.
    EXPECT_GE(A5().Settings().PaperSize, static_cast<std::uint32_t>(platform::printing::kFirstFormCode));
    EXPECT_EQ(A5().Settings().PaperWidth, 1050);
    EXPECT_EQ(A5().Orientation(), 2);
    // Beyond the bounds: no form can be listed, and the paper is refused.
    FormOf(form, 256, 2000, 3000, 1);
    EXPECT_EQ(A5().SetFormSize({&host_control, &form}), -21);

    // A form owned by another control, or no form at all, raises 380 rather than returning -21.
    ExpectError([&] { A5().SetFormSize({&other_control, &form}); }, 380, kMsgBadObject);
    ExpectError([&] { A5().SetFormSize({&host_control, nullptr}); }, 380, kMsgBadObject);
    // Every listed form is deleted, including those SetFormSize added.
    for (const auto& f : platform::printing::Forms()) platform::printing::DeleteForm(f.name);
}

TEST_F(PrinterObject, AcceptablePapers) {
    CXPrinter& p = A5();
    struct Case {
        long code;
        int width, length;
        bool ok;
    };
    // On the A5 queue, code 11 needs no size and A4 is refused. User sizes of 1200 x 2350 and 1000
    // x 1500 pass, while 1525 wide, 2541 long or 0 x 0 fail.
    for (const Case& c :
         {Case{11, 0, 0, true}, Case{9, 2100, 2970, false}, Case{256, 1200, 2350, true}, Case{256, 1000, 1500, true},
          Case{256, 1525, 2000, false}, Case{256, 1000, 2541, false}, Case{256, 0, 0, false}})
        EXPECT_EQ(p.IsAcceptablePaper(c.code, c.width, c.length), c.ok) << c.code << " " << c.width << "x" << c.length;
}

TEST_F(PrinterObject, AnInformationContextMeasuresThePrintersPaper) {
    // Landscape is set before the context is made, so the measured width is the A5 length.
    A5().SetOrientation(2);
    platform::printing::InfoContext context;
    EXPECT_NE(printers.CreatePrinterDC("Orvane_A5", context), 0);
    ASSERT_TRUE(context.IsOpen());
    // A5 turned: 210 mm across at 600 dpi.
    EXPECT_NEAR(context.DC().GetDeviceCaps(platform::gdi::PHYSICALWIDTH), 2099 / 254.0 * 600, 6);
    EXPECT_EQ(context.DC().GetDeviceCaps(platform::gdi::LOGPIXELSY), 600);
    platform::printing::InfoContext none;
    // An unknown printer returns 0 and leaves the context closed.
    EXPECT_EQ(printers.CreatePrinterDC("No Such Printer", none), 0);
    EXPECT_FALSE(none.IsOpen());
}

TEST_F(PrinterObject, ChangesAreCopiedForDocuments) {
    CXPrinter& p = Full();
    p.SetCopies(3);
    p.SetPrintScale(80);
    fv::CPageValueMap map;
    // The lookup name is lowercase; the two changes, copies and scale, give two entries.
    EXPECT_EQ(printers.CopyPrinterChanges("orvane_pdf", map), 0);
    EXPECT_EQ(map.GetCount(), 2u);
    printers.ResetPrinterInfo("Orvane_PDF");  // the copies stay the caller's
    int values = 0;
    map.ForEach([&](const fv::CFieldKey&, const fv::CFieldValue& v) { values += v.Change->code; });
    // The codes are summed, 1505 + 1504, so the check ignores their order.
    EXPECT_EQ(values, 1505 + 1504);
}

}  // namespace
}  // namespace fvcore
