// With no CUPS server ($CUPS_SERVER points nowhere) the collection is empty
// and the placeholder printer stands in with the model's A4 settings and
// every setting supported.
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/printers/cx_printers.h"
#include "platform/printing/print_job.h"

namespace fvcore {
namespace {

TEST(Placeholder, StandsInForTheMissingPrinter) {
    // Before the first question to the server: libcups reads it once.
    setenv("CUPS_SERVER", "/nonexistent/orvane-cups.sock", 1);
    CXPrinters printers;
    EXPECT_EQ(printers.InitPrinters(nullptr, nullptr), 0);
    EXPECT_EQ(printers.Count(), 0);
    EXPECT_EQ(printers.GetCurrentPrinter(), nullptr);
    CXPrinter* p = printers.GetDefaultPrinter();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsPlaceholder());
    EXPECT_EQ(printers.GetCurrentPrinter(), p);
    EXPECT_EQ(printers.GetPrinterSettings("Anything"), &p->Settings());
    EXPECT_EQ(p->PrintScale(), 100);
    EXPECT_EQ(p->PaperSize(), 9);
    EXPECT_EQ(p->PaperWidth(), 2100);
    EXPECT_EQ(p->PaperName(), "A4");

    // Every check passes; papers are recorded without a lookup.
    printers.SetSupportCheck(1);
    p->SetPaperSize(9999);
    EXPECT_EQ(p->PaperSize(), 9999);
    p->SetPaperName("Unknown Paper");
    p->SetDuplex(2);
    EXPECT_EQ(p->Duplex(), 2);
    EXPECT_TRUE(p->IsAcceptablePaper(9999, 1, 1));
    fv::CPageValueMap changes;
    EXPECT_EQ(printers.CopyPrinterChanges("Anything", changes), 0);
    EXPECT_EQ(changes.GetCount(), 3u);

    // No printer to print on.
    platform::printing::PrintJob job;
    EXPECT_EQ(printers.StartPrinterDocument("", "doc", job), -11);
    EXPECT_EQ(job.JobId(), 0);
}

}  // namespace
}  // namespace fvcore
