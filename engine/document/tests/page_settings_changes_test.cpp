// Printer change codes applied to a page-settings record.
#include <gtest/gtest.h>

#include "engine/document/page/page_value_map.h"
#include "engine/document/records/page_settings.h"
#include "engine/model/properties/change_data.h"
#include "engine/model/properties/change_data_list.h"
#include "engine/model/properties/property_map.h"

namespace fv {
namespace {

// Each case applies one code through a single-entry map to a fresh record, so ChangeFlag must hold
// exactly that code's bit and the list exactly one record. The bit is 1 shifted left by code minus
// 1500: 1513 gives 1 << 13 = 0x2000. 1512 is missing from this table because it takes a string;
// the next test covers it.
TEST(PageSettingsChanges, EachCodeSetsItsMemberAndItsBit) {
    struct Case {
        std::uint16_t code;
        std::int32_t value;
        // Each reader widens its member to int32, so members of any width compare against the same
        // int32 value.
        std::int32_t (*read)(const CPageSettings&);
        std::uint32_t bit;
    };
    const Case cases[] = {
        {1500, 2, [](const CPageSettings& s) { return std::int32_t(s.Orientation); }, 0x1},
        {1501, 256, [](const CPageSettings& s) { return std::int32_t(s.PaperSize); }, 0x2},
        {1502, 2350, [](const CPageSettings& s) { return std::int32_t(s.PaperLength); }, 0x4},
        {1503, 1200, [](const CPageSettings& s) { return std::int32_t(s.PaperWidth); }, 0x8},
        {1504, 70, [](const CPageSettings& s) { return std::int32_t(s.PrintScale); }, 0x10},
        {1505, 3, [](const CPageSettings& s) { return std::int32_t(s.Copies); }, 0x20},
        {1506, -4, [](const CPageSettings& s) { return std::int32_t(s.PrintQuality); }, 0x40},
        {1507, 2, [](const CPageSettings& s) { return std::int32_t(s.Color); }, 0x80},
        {1508, 3, [](const CPageSettings& s) { return std::int32_t(s.Duplex); }, 0x100},
        {1509, 600, [](const CPageSettings& s) { return std::int32_t(s.YResolution); }, 0x200},
        {1510, 2, [](const CPageSettings& s) { return std::int32_t(s.TTOption); }, 0x400},
        {1511, 1, [](const CPageSettings& s) { return std::int32_t(s.Collate); }, 0x800},
        {1513, 7, [](const CPageSettings& s) { return std::int32_t(s.DefaultSource); }, 0x2000},
        {1514, 1, [](const CPageSettings& s) { return std::int32_t(s.DirectPrint); }, 0x4000},
    };
    for (const Case& c : cases) {
        CPageSettings s;
        CChangeDataList list;
        // With old values turned off, the list records the value being applied. A default list
        // records the value being replaced, as the undo list further down shows.
        list.SetRecordOldValues(false);
        s.ApplyChanges(CPropertyMap(c.code, c.value), &list);
        // Streaming the code into each expectation names the failing case.
        EXPECT_EQ(c.read(s), c.value) << c.code;
        EXPECT_EQ(s.ChangeFlag, c.bit) << c.code;
        ASSERT_EQ(list.GetCount(), 1u) << c.code;
        EXPECT_EQ(list.GetAt(0).code, c.code);
    }
}

// Setting PaperSize to the 9 it already holds still sets its bit and adds a record, so no
// comparison with the old value takes place.
TEST(PageSettingsChanges, RecordsEveryChangeEvenOfAnEqualValue) {
    CPageSettings s;
    s.PaperSize = 9;
    CChangeDataList list;
    list.SetRecordOldValues(false);
    CPropertyMap map(1501, std::int32_t{9});
    // PaperName is the only string member among the printer codes; its record is checked below for
    // type 3 and size 3 for the two-character "A4".
    map.SetValue(1512, std::string("A4"));
    map.SetValue(1502, std::int16_t{2970});  // a 16-bit value for a 16-bit member
    // Code 600 lies outside the printer range: it sets no bit and adds no record, which is why
    // three records remain from four map entries.
    map.SetValue(600, std::int32_t{1});      // not a printer code
    s.ApplyChanges(map, &list);
    // The bits come from 1501 (0x2), 1502 (0x4) and 1512 (0x1000).
    EXPECT_EQ(s.ChangeFlag, 0x2u | 0x4u | 0x1000u);
    ASSERT_EQ(list.GetCount(), 3u);
    // Nothing in the test assumes an order of the records, so each one is matched by its code.
    for (const auto& r : list.Records()) {
        if (r->code == 1512) {
            EXPECT_EQ(r->type, 3);
            EXPECT_EQ(r->size, 3u);
            EXPECT_EQ(std::get<std::string>(r->value), "A4");
        } else if (r->code == 1502) {
            // Type 1 goes with the int16 that was supplied, while the string got type 3, so a
            // record keeps the alternative held by the map value.
            EXPECT_EQ(r->type, 1);
            EXPECT_EQ(std::get<std::int16_t>(r->value), 2970);
        } else {
            EXPECT_EQ(r->code, 1501);
            EXPECT_EQ(std::get<std::int32_t>(r->value), 9);
        }
    }
    // Without a list only the record changes; an undo list gets old values.
    CPageSettings t;
    // A null list still changes the record; nothing is recorded.
    t.ApplyChanges(CPropertyMap(1500, std::int32_t{2}), nullptr);
    EXPECT_EQ(t.Orientation, 2u);
    CChangeDataList undo;
    // Orientation is 2 here, from the call above, so an undo list records 2 and not the applied 1.
    t.ApplyChanges(CPropertyMap(1500, std::int32_t{1}), &undo);
    EXPECT_EQ(std::get<std::int32_t>(undo.GetAt(0).value), 2);
    // An int32 for the string code is refused with invalid_argument even when no list is given.
    EXPECT_THROW(t.ApplyChanges(CPropertyMap(1512, std::int32_t{1}), nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace fv
