// A user-defined character (U+E000-U+F8FF) is refused by the boxes even
// where an installed font draws its code: here an icon font set among the
// installation's fonts for this test alone (data/user-defined-font.conf.in).
#include <gtest/gtest.h>

#include "platform/forms/box_characters.h"
#include "platform/gdi/font_files.h"

namespace pf = platform::forms;

TEST(UserDefinedCharacters, AreRefusedWhereverAFontDrawsTheirCode) {
    if (!platform::gdi::InstalledFontsHave(0xE600)) GTEST_SKIP() << "the icon font of qt6-base-dev is not installed";
    for (const char32_t c : {U'\uE600', U'\uE609'}) EXPECT_FALSE(pf::box_takes(c)) << static_cast<unsigned>(c);
    QString refused;
    EXPECT_EQ(pf::box_taken(QStringLiteral("\uE600花"), refused), QStringLiteral("花"));
    EXPECT_EQ(refused, QStringLiteral("\uE600"));
}
