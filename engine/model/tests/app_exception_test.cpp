// The engine's exception, its string table and the message formatting.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"

namespace fv {
namespace {

TEST(EngineStrings, MessageIdsGiveTheirTexts) {
    EXPECT_EQ(LoadEngineString(kMsgBitmapInfo), "ﾋﾞｯﾄﾏｯﾌﾟ情報の取得に失敗しました");
    EXPECT_EQ(LoadEngineString(kMsgDrawImageObject), "ｲﾒｰｼﾞｵﾌﾞｼﾞｪｸﾄの描画ができません");
    EXPECT_EQ(LoadEngineString(kMsgReadImageFile), "ｲﾒｰｼﾞﾌｧｲﾙの読込ができません");
    EXPECT_EQ(LoadEngineString(kMsgOpenImageFile), "ｲﾒｰｼﾞﾌｧｲﾙが開けません");
    EXPECT_EQ(LoadEngineString(kMsgOverflow), "ｵｰﾊﾞｰﾌﾛｰもしくはｱﾝﾀﾞｰﾌﾛｰが発生しました。");
    EXPECT_EQ(LoadEngineString(kMsgIllegalFormat), "Error Illigal Format");
    // This text is checked only for being non-empty.
    EXPECT_FALSE(LoadEngineString(kMsgUnexpectedFileFormat).empty());
    EXPECT_EQ(LoadEngineString(kMsgFormUrl), "URLのﾌｫｰﾑを読み込めません: %s");
    // An id with no text gives an empty string instead of failing.
    EXPECT_EQ(LoadEngineString(30001), "");
}

TEST(AppException, CarriesTheIdAndTheFormattedText) {
    try {
        // The page number is formatted into the message, and what() and GetErrorMessage give the
        // same text as GetText.
        ThrowAppException(kMsgPageNotFound, 12);
    } catch (const CAppException& e) {
        EXPECT_EQ(e.GetMessageId(), static_cast<std::uint32_t>(kMsgPageNotFound));
        EXPECT_EQ(e.GetText(), "Error Page Not Found (Page 12)");
        EXPECT_STREQ(e.what(), "Error Page Not Found (Page 12)");
        std::string message;
        EXPECT_TRUE(e.GetErrorMessage(message));
        EXPECT_EQ(message, e.GetText());
    }
    try {
        // The expected text places the second argument after a blank line that follows the
        // formatted message.
        ThrowAppException(kMsgCreateDocumentFile, std::string("/data/Fvdoc1.cid"), "ディスクがいっぱいです");
    } catch (const CAppException& e) {
        EXPECT_EQ(e.GetText(), "Error Create Documentfile (/data/Fvdoc1.cid)\n\nディスクがいっぱいです");
    }
    try {
        // An unknown id still throws, keeping its id with an empty text.
        ThrowAppException(30001);
    } catch (const CAppException& e) {
        EXPECT_EQ(e.GetMessageId(), 30001u);
        EXPECT_EQ(e.GetText(), "");
    }
    // A default-constructed exception carries id 0, the same id that a text-only exception
    // carries.
    EXPECT_EQ(CAppException().GetMessageId(), 0u);
}

TEST(AppException, TextFormTakesATextWithoutArgumentsAsItIs) {
    // A system message may hold "%": without arguments it is not a format.
    try {
        ThrowAppExceptionText("100% full: %s %d");
    } catch (const CAppException& e) {
        EXPECT_EQ(e.GetText(), "100% full: %s %d");
        EXPECT_EQ(e.GetMessageId(), 0u);
    }
    try {
        // Traced: %04d pads 7 to 0007, %-3s pads b to three columns on the right, %5.1f prints
        // 2.25 as two spaces then 2.2, %x prints 255 as ff, and %% gives one percent sign.
        ThrowAppExceptionText("%s:%04d:%-3s|%5.1f|%x|%%", "a", 7, "b", 2.25, 255u);
    } catch (const CAppException& e) {
        EXPECT_EQ(e.GetText(), "a:0007:b  |  2.2|ff|%");
    }
}

TEST(FormatPrintf, MismatchedOrMissingArgumentsAreHarmless) {
    // The first %d reads the string "12" as 12 and the first %s prints the int 3; the next %s and
    // %d find no argument and give an empty string and 0.
    const auto args = MakeFormatArgs(std::string("12"), 3);
    EXPECT_EQ(FormatPrintf("%d-%s-%s-%d", args), "12-3--0");  // text as a number, a number as text, missing ones
    EXPECT_EQ(FormatPrintf("%ld %I64d %lu", MakeFormatArgs(-5, 6, 7u)), "-5 6 7");
    // Each * takes its width from the next argument: width 4 right-aligns 1, and width 3
    // left-aligns 2.
    EXPECT_EQ(FormatPrintf("%*d|%-*d|", MakeFormatArgs(4, 1, 3, 2)), "   1|2  |");
    EXPECT_EQ(FormatPrintf("50%", {}), "50%");
    // The unknown conversion %q is copied as it stands and consumes no argument, so 'x' still
    // reaches %c.
    EXPECT_EQ(FormatPrintf("%q %c", MakeFormatArgs('x')), "%q x");
    EXPECT_EQ(FormatPrintf("%s", MakeFormatArgs(static_cast<const char*>(nullptr))), "(null)");
}

// Values no conversion can hold saturate: doubles at the 64-bit range (NaN
// as 0), widths and precisions, written or passed, at 4096.
TEST(FormatPrintf, OutOfRangeValuesSaturate) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(FormatPrintf("%d|%d|%d|%d", MakeFormatArgs(1e300, -1e300, inf, nan)),
              "9223372036854775807|-9223372036854775808|9223372036854775807|0");
    // Integer conversions truncate doubles toward zero (-2.75 gives -2, 255.9 gives ff), and a
    // value just below 2^63 prints as its exact integer.
    EXPECT_EQ(FormatPrintf("%d|%x|%i", MakeFormatArgs(-2.75, 255.9, 9.2233720368547748e18)),
              "-2|ff|9223372036854774784");
    // A width of 1e30 saturates at 4096, so 7 gets 4095 spaces of padding.
    EXPECT_EQ(FormatPrintf("%*d", MakeFormatArgs(1e30, 7)), std::string(4095, ' ') + "7");

    EXPECT_EQ(FormatPrintf("%5000d", MakeFormatArgs(1)), std::string(4095, ' ') + "1");
    EXPECT_EQ(FormatPrintf("%-99999999999999999999s|", MakeFormatArgs("a")), "a" + std::string(4095, ' ') + "|");
    // The precision saturates at 4096, so "0." and 4096 digits give 4098 characters.
    EXPECT_EQ(FormatPrintf("%.99999999999f", MakeFormatArgs(0.5)).size(), 2u + 4096);
    EXPECT_EQ(FormatPrintf("%07.2f|%.3s", MakeFormatArgs(3.14159, "abcdef")), "0003.14|abc");
}

TEST(AppException, ReportErrorShowsTheTextThroughTheInstalledMessageBox) {
    std::string shown;
    unsigned shown_type = 0;
    // The handler records what it was shown and answers kIdCancel, which ReportError passes back;
    // the old handler is restored at the end so other tests see the usual message box.
    auto old = SetMessageBoxHandler([&](const std::string& text, unsigned type, unsigned) {
        shown = text;
        shown_type = type;
        return kIdCancel;
    });
    const CAppException e(kMsgOpenImageFile, {});
    EXPECT_EQ(e.ReportError(kMbOkCancel | kMbIconExclamation), kIdCancel);
    EXPECT_EQ(shown, "ｲﾒｰｼﾞﾌｧｲﾙが開けません");
    EXPECT_EQ(shown_type, kMbOkCancel | kMbIconExclamation);
    SetMessageBoxHandler(old);
}

}  // namespace
}  // namespace fv
