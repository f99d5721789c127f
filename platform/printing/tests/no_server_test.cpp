// With no CUPS server to reach ($CUPS_SERVER points nowhere), the layer
// reports no printers and no default, and no job starts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/printing/print_job.h"
#include "platform/printing/printers.h"

namespace platform::printing {
namespace {

TEST(NoServer, NoPrintersNoDefaultNoJob) {
    // Before the first question to the server: libcups reads it once.
    setenv("CUPS_SERVER", "/nonexistent/orvane-cups.sock", 1);
    EXPECT_FALSE(EnumeratePrinters());
    EXPECT_EQ(DefaultPrinterName(), "");
    EXPECT_FALSE(FindPrinter("Orvane_PDF"));
    EXPECT_FALSE(GetPrinterInfo("Orvane_PDF"));
    PrintJob job;
    DevMode dm;
    dm.fields = DM_PAPERSIZE;
    dm.paper_size = 9;
    EXPECT_EQ(job.Start("Orvane_PDF", "x", dm), 0);
}

}  // namespace
}  // namespace platform::printing
