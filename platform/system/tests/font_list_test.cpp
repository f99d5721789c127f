// The font list against fontconfig's own command-line tool.

#include "platform/system/font_list.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/testsupport.h"

namespace fv {
namespace {

// The family names fc-list reports for a language, one set per font.
std::vector<std::set<std::string>> FcListFamilies(const std::string& pattern) {
    // fc-list prints one line per font, with all of that font's family names, in every language,
    // joined by commas.
    const auto result = testsupport::run({"fc-list", "-f", "%{family}\n", pattern});
    std::vector<std::set<std::string>> fonts;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        std::set<std::string> names;
        std::istringstream parts(line);
        for (std::string name; std::getline(parts, name, ',');) names.insert(name);
        if (!names.empty()) fonts.push_back(names);
    }
    return fonts;
}

TEST(FontList, ListsEveryJapaneseFaceOnceUnderItsJapaneseName) {
    CFontList list;
    list.Enumerate(kShiftJisCharSet);
    ASSERT_FALSE(list.Entries().empty());
    std::set<std::string> names;
    for (std::size_t i = 0; i < list.Entries().size(); ++i) {
        const FontListEntry& e = *list.Entries()[i];
        // Ids follow list order from 0, with no gaps.
        EXPECT_EQ(e.id, static_cast<std::int32_t>(i));
        EXPECT_TRUE(names.insert(e.log_font.face_name).second) << "listed twice: " << e.log_font.face_name;
        EXPECT_EQ(e.log_font.char_set, kShiftJisCharSet);
        EXPECT_EQ(list.Find(e.log_font.face_name), &e);
    }
    EXPECT_EQ(list.GetLastId(), static_cast<std::int32_t>(list.Entries().size()) - 1);

    // Every font fc-list knows for Japanese is listed under one of its names.
    for (const auto& font : FcListFamilies(":lang=ja")) {
        int found = 0;
        for (const std::string& name : font) found += names.count(name);
        EXPECT_EQ(found, 1) << *font.begin();
    }
    const FontListEntry* mincho = list.Find("IPA明朝");
    ASSERT_NE(mincho, nullptr) << "fonts-ipafont is installed by install-deps";
    EXPECT_EQ(mincho->font_type, kTrueTypeFontType);
    // The high four bits hold the family; 0x10 comes from the word 明朝 in the name.
    EXPECT_EQ(mincho->log_font.pitch_and_family & 0xF0, 0x10);  // roman
    // FaceName prefers the Japanese family name, so the English one is not listed.
    EXPECT_EQ(list.Find("IPAMincho"), nullptr);                 // listed once, under the Japanese name
    EXPECT_NE(list.Find("IPA Pゴシック"), nullptr);
}

TEST(FontList, EnumeratingAgainStartsTheIdsAfresh) {
    CFontList list;
    // The default set maps to no language filter, so it lists every face, and the Japanese list
    // can be no longer.
    list.Enumerate(kDefaultCharSet);
    const std::size_t all = list.Entries().size();
    list.Enumerate(kShiftJisCharSet);
    ASSERT_FALSE(list.Entries().empty());
    EXPECT_LE(list.Entries().size(), all);
    // Enumerate empties the list first, so ids restart at 0.
    EXPECT_EQ(list.Entries().front()->id, 0);
    std::vector<std::string> first;
    for (const auto& e : list.Entries()) first.push_back(e->log_font.face_name);
    list.Enumerate(kShiftJisCharSet);
    std::vector<std::string> second;
    for (const auto& e : list.Entries()) second.push_back(e->log_font.face_name);
    // Faces are sorted by name, so two enumerations give the same order.
    EXPECT_EQ(first, second);
    list.RemoveAll();
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_EQ(list.GetLastId(), -1);
    EXPECT_EQ(list.Find("IPA明朝"), nullptr);
}

}  // namespace
}  // namespace fv
