/*
 * Checks the property validity table and the two checks built on it. Every id from -1 to 100 is
 * looked up, and its modes are compared with three sets of ids written out here as ranges. A list
 * of mode, object type and id cases is then run through IsPropertyValid and CheckPropertyValidity.
 * A refused case must raise an AutomationError with one fixed code and message, and an allowed one
 * must not throw.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/automation/property_validity_check.h"
#include "engine/model/form/fv_object.h"
#include "platform/automation/automation_error.h"

namespace {

using namespace fv;

constexpr int kAP = 1;
constexpr int kLP = 2;

// Builds a set from inclusive ranges, so {37, 39} adds 37, 38 and 39 and {18, 18} adds only 18. A
// range whose last id is below its first adds nothing.
std::set<int> Ids(std::initializer_list<std::pair<int, int>> ranges) {
    std::set<int> ids;
    for (auto [first, last] : ranges)
        for (int id = first; id <= last; ++id) ids.insert(id);
    return ids;
}

// The three lists of modes, written out as ranges, against the table.
TEST(PropertyValidity, ModesOfEveryId) {
    const auto both = Ids({{0, 10},
                           {18, 18},
                           {30, 30},
                           {34, 34},
                           {37, 39},
                           {43, 43},
                           {47, 48},
                           {51, 51},
                           {61, 61},
                           {64, 71},
                           {78, 80},
                           {87, 87},
                           {89, 96},
                           {98, 98}});
    const auto ap = Ids({{11, 17},
                         {19, 29},
                         {31, 33},
                         {35, 36},
                         {40, 42},
                         {44, 46},
                         {49, 50},
                         {56, 60},
                         {63, 63},
                         {72, 77},
                         {86, 86},
                         {88, 88}});
    const auto lp = Ids({{52, 55}, {62, 62}, {81, 82}});
    int entries = 0;
    // Starting at -1 and running to 100 also checks that ids just outside the table, on both
    // sides, have no entry.
    for (int id = -1; id <= 100; ++id) {
        const PropertyValidity* entry = FindPropertyValidity(id);
        // The sets are tried in this order, so an id placed in more than one set would be checked
        // only against the first.
        if (both.count(id)) {
            ASSERT_NE(entry, nullptr) << id;
            EXPECT_EQ(entry->modes, kValidityModeAP | kValidityModeLP) << id;
        } else if (ap.count(id)) {
            ASSERT_NE(entry, nullptr) << id;
            EXPECT_EQ(entry->modes, kValidityModeAP) << id;
        } else if (lp.count(id)) {
            ASSERT_NE(entry, nullptr) << id;
            EXPECT_EQ(entry->modes, kValidityModeLP) << id;
        } else {
            EXPECT_EQ(entry, nullptr) << id;
        }
        if (entry) {
            ++entries;
            // The entry found must carry the id it was asked for, not just sit at some position.
            EXPECT_EQ(entry->id, id);
        }
    }
    // The three sets hold 43 + 45 + 7 = 95 ids. This total shows that no id outside them (83-85,
    // 97, 99, 100) has an entry.
    EXPECT_EQ(entries, 95);
    EXPECT_EQ(FindPropertyValidity(35)->name, "Wordwrap");
    EXPECT_EQ(FindPropertyValidity(98)->name, "URL");
}

TEST(PropertyValidity, ModeAndKindChecks) {
    struct Case {
        int mode, type, id;
        bool valid;
    };
    // A property can be refused for the object's kind even in a mode its entry allows, as
    // TextColor (51) is for a box or a line but not for a text.
    const Case cases[] = {
        {kAP, kObjectTypeData, 11, true},                                      // StartX on AP
        {kLP, kObjectTypeData, 11, false},                                     // StartX on LP
        {kAP, kObjectTypeData, 52, false},                                     // Column on AP
        {kLP, kObjectTypeData, 52, true},                                      // Column on LP
        {kAP, kObjectTypeData, 1, true},                                       // Text on both
        {kLP, kObjectTypeData, 1, true},    {kAP, kObjectTypeBox, 51, false},  // TextColor of a box
        {kAP, kObjectTypeLine, 51, false},  {kAP, kObjectTypeText, 51, true},
        {kAP, kObjectTypeText, 78, false},                                      // ListText of a text
        {kAP, kObjectTypeList, 78, true},   {kLP, kObjectTypeList, 89, true},   // FvListCell
        {kLP, kObjectTypeLine, 81, true},                                       // EndColumn of a line
        {kLP, kObjectTypeBox, 81, false},   {kAP, kObjectTypeLine, 81, false},  // LP only
        {kAP, kObjectTypePdf417, 86, true}, {kAP, kObjectTypeQR, 86, false},
        {kAP, kObjectTypeQR, 88, true},     {kAP, kObjectTypeData, 83, false},  // no entry
        {0, kObjectTypeData, 52, true},                                         // any mode but AP counts as LP
    };
    for (const Case& c : cases) {
        // The streamed mode, type and id name the failing case in the test output.
        EXPECT_EQ(IsPropertyValid(c.mode, c.type, c.id), c.valid) << c.mode << " " << c.type << " " << c.id;
        // Every refusal carries the same code and message, whether the cause is the mode, the
        // object kind or a missing entry (83). ADD_FAILURE is reached only when the check returns
        // without throwing.
        if (!c.valid) {
            try {
                CheckPropertyValidity(c.mode, c.type, c.id);
                ADD_FAILURE() << c.id;
            } catch (const platform::automation::AutomationError& e) {
                EXPECT_EQ(static_cast<std::uint32_t>(e.code()), 0x800A01A6u);
                EXPECT_EQ(e.description(), "有効なﾌﾟﾛﾊﾟﾃｨではありません。");
            }
        } else {
            EXPECT_NO_THROW(CheckPropertyValidity(c.mode, c.type, c.id));
        }
    }
}

}  // namespace
