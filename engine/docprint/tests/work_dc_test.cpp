// The work device context on the local CUPS queues (scripts/test-services):
// an information context of a printer made and owned, or a caller's only
// attached.

#include <gtest/gtest.h>

#include "engine/docprint/tests/slip_document.h"
#include "engine/docprint/work_dc.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"

namespace fv {
namespace {

namespace gdi = platform::gdi;

TEST(WorkDC, MakesAPrintersInformationContextOrHoldsACallers) {
    docprinttest::EnsureGuiApplication();
    CWorkDC work;
    EXPECT_EQ(work.GetDC(), nullptr);
    EXPECT_EQ(work.GetDeviceScale().ResolutionX(), 0);

    // Orvane_A5 offers only A5 (and an envelope): its page at 600 dpi.
    ASSERT_EQ(work.CreatePrinterDC("WINSPOOL", "orvane_a5"), 1);
    ASSERT_NE(work.GetDC(), nullptr);
    EXPECT_TRUE(work.OwnsHandle());
    EXPECT_TRUE(work.GetDC()->IsPrinting());
    EXPECT_EQ(work.GetDeviceScale().ResolutionX(), 600);
    EXPECT_EQ(work.GetDeviceScale().ResolutionY(), 600);
    EXPECT_DOUBLE_EQ(work.GetDeviceScale().Scale(), 1.0);
    EXPECT_NEAR(work.GetDC()->GetDeviceCaps(gdi::PHYSICALWIDTH), 148 / 25.4 * 600, 12);
    EXPECT_NEAR(work.GetDC()->GetDeviceCaps(gdi::PHYSICALHEIGHT), 210 / 25.4 * 600, 12);

    EXPECT_EQ(work.CreatePrinterDC("WINSPOOL", "No Such Printer"), 0);
    EXPECT_EQ(work.GetDC(), nullptr);
    EXPECT_FALSE(work.OwnsHandle());

    gdi::ImageSurface surface(10, 10, 96, 96);
    gdi::DeviceContext dc(surface);
    work.Attach(dc);
    EXPECT_EQ(work.GetDC(), &dc);
    EXPECT_FALSE(work.OwnsHandle());
    work.Release();
    EXPECT_EQ(work.GetDC(), nullptr);
    dc.SetPixelV(gdi::Point{1, 1}, gdi::RGB(0, 0, 0));  // the caller's context lives on
}

}  // namespace
}  // namespace fv
