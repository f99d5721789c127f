/*
 * Checks the automation string table and error raising. Each message id the objects raise must
 * have text that converts to code page 932 without throwing, and a few texts are pinned exactly.
 * Ids without an entry give an empty string. RaiseObjectError must throw an AutomationError that
 * carries the expected code and text and a help context of -1.
 */
#include <gtest/gtest.h>

#include "engine/automation/automation_strings.h"
#include "engine/automation/object_error.h"
#include "platform/automation/automation_error.h"
#include "platform/text/cp932.h"

namespace {

TEST(AutomationStrings, EveryMessageTheObjectsRaiseHasItsText) {
    for (std::uint32_t id :
         {20003u, 20006u, 20008u, 20017u, 20027u, 20040u, 20046u, 20048u, 20049u, 20053u, 21000u, 21043u, 21049u}) {
        const auto text = fv::LoadAutomationString(id);
        EXPECT_FALSE(text.empty()) << id;
        // Every text can be shown by the host in its code page.
        EXPECT_NO_THROW(platform::text::to_cp932(text)) << id;
    }
    EXPECT_EQ(fv::LoadAutomationString(20017), "ｵﾌﾞｼﾞｪｸﾄは単独で使用する事ができません。");
    EXPECT_EQ(fv::LoadAutomationString(20021), "値が不正です。（UnderLine もしくは DeleteLine）");
    // Ids without an entry (20002 just below the lowest raised id, zero, and 21050 just past
    // 21049) give an empty string rather than an error.
    EXPECT_TRUE(fv::LoadAutomationString(20002).empty());
    EXPECT_TRUE(fv::LoadAutomationString(0).empty());
    EXPECT_TRUE(fv::LoadAutomationString(21050).empty());
}

TEST(AutomationStrings, RaisedErrorsCarryCodeAndText) {
    try {
        fv::RaiseObjectError(fv::kErrIndexRange, fv::kMsgIndexRange);
        FAIL();
    } catch (const platform::automation::AutomationError& e) {
        EXPECT_EQ(static_cast<std::uint32_t>(e.code()), 0x800A017Du);
        EXPECT_EQ(e.description(), "ｲﾝﾃﾞｯｸｽが有効範囲にありません。");
        EXPECT_EQ(e.help_context(), -1);
    }
}

}  // namespace
