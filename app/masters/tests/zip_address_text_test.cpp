// The address as the postal-code search reads it: line breaks taken out as
// the search takes them out, and the prefecture recognised at its start.
#include <gtest/gtest.h>

#include "app/masters/zip_address_text.h"

using namespace orvane;

namespace {

TEST(ZipAddressText, LineBreaksAreTakenOutAndLoneCarriageReturnsStay) {
    struct Case {
        const char* typed;
        const char* searched;
    } cases[] = {
        {"東京都新宿区\r\n新宿", "東京都新宿区新宿"},
        {"東京都\r\n新宿区\r\n新宿", "東京都新宿区新宿"},
        {"東京都\n新宿区", "東京都新宿区"},
        {"東京都\r\r\n新宿区", "東京都新宿区"},  // each CR that comes to stand before the LF goes
        {"東京都\r新宿区", "東京都\r新宿区"},    // a CR never followed by a LF stays
        {"東京都\n\r新宿区", "東京都\r新宿区"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Address_One_Line(c.typed), c.searched) << c.typed;
}

TEST(ZipAddressText, PrefectureIsTheWholeNameOrTheTextUpToTheFirstKenFromTheThirdCharacter) {
    struct Case {
        const char* address;
        Address_Prefecture expected;
    } cases[] = {
        {"東京都新宿区新宿", {"東京都", 4}},
        {"大阪府大阪市北区", {"大阪府", 4}},
        {"京都府京都市", {"京都府", 4}},
        {"北海道札幌市", {"北海道", 4}},
        {"　東京都新宿区", {"東京都", 4}},  // text before it does no harm
        {"新宿区 東京都", {"東京都", 4}},   // anywhere in the text
        {"神奈川県横浜市中区", {"神奈川県", 5}},
        {"鹿児島県鹿児島市", {"鹿児島県", 5}},
        {" 神奈川県横浜市", {" 神奈川県", 6}},  // a text that no prefecture is called
        {"県庁前県道", {"県庁前県", 5}},        // "県" at character 1 does not count
        {"さいたま市北区宮原町", {"", 1}},
        {"京都市東山区", {"", 1}},
        {"東京", {"", 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(Prefecture_Of(c.address), c.expected) << c.address;
}

TEST(ZipAddressText, LengthsCountCharactersNotBytes) {
    EXPECT_EQ(Char_Length(""), 0u);
    EXPECT_EQ(Char_Length("100-0001"), 8u);
    EXPECT_EQ(Char_Length("１００－０００１"), 8u);
    EXPECT_EQ(Char_Length("ｱｲｳ東京"), 5u);
}

}  // namespace
