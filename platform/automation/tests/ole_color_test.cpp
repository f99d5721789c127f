/*
 * Checks translate_color for each OLE colour kind, a few system colours from the table, and that
 * values outside the known kinds or indexes raise E_INVALIDARG.
 */
#include <gtest/gtest.h>

#include "platform/automation/automation_error.h"
#include "platform/automation/ole_color.h"

using namespace platform::automation;

TEST(OleColor, TranslatesEachKind) {
    EXPECT_EQ(translate_color(0x00123456u), 0x00123456u);
    EXPECT_EQ(translate_color(0x02123456u), 0x00123456u);
    EXPECT_EQ(translate_color(0x01000005u), 0x01000005u);
    EXPECT_EQ(translate_color(system_color(5)), 0x00FFFFFFu);   // window
    EXPECT_EQ(translate_color(system_color(8)), 0x00000000u);   // window text
    // Button face is rgb(0xD4, 0xD0, 0xC8), packed with red in the low byte as 0x00C8D0D4.
    EXPECT_EQ(translate_color(system_color(15)), 0x00C8D0D4u);  // button face
    // 0x8000001F is index 31, one past the table; 0x80000100 sets bits the system kind requires to
    // be zero; 0x03 and 0xFF are not known kinds.
    for (OleColor bad : {0x8000001Fu, 0x80000100u, 0x03000000u, 0xFF000000u}) {
        try {
            translate_color(bad);
            ADD_FAILURE() << std::hex << bad;
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.code(), E_INVALIDARG);
        }
    }
}
