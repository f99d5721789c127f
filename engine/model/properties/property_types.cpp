/*
 * Expands a list of code ranges into a sorted (code, type) array at compile time and answers type
 * queries by binary search over it. The ranges may be listed in any order because BuildTable sorts
 * the expanded pairs. Two static_asserts stop the build when the total is not 262 or when a code
 * appears in two ranges. The table lives in constant storage, so setting it up and freeing it take
 * no work.
 */
#include "engine/model/properties/property_types.h"

#include <algorithm>
#include <array>

namespace fv {
namespace {

struct CodeRange {
    std::uint16_t first;
    std::uint16_t last;
    std::uint16_t type;
};

// The table as ranges of codes, in any order.
constexpr CodeRange kRanges[] = {
    // 16-bit integers
    {8, 8, kPropShort},
    {10, 10, kPropShort},
    {123, 124, kPropShort},
    {212, 213, kPropShort},
    {1502, 1511, kPropShort},
    {1513, 1513, kPropShort},
    // 32-bit integers
    {1, 5, kPropLong},
    {7, 7, kPropLong},
    {9, 9, kPropLong},
    {11, 18, kPropLong},
    {20, 34, kPropLong},
    {39, 64, kPropLong},
    {66, 68, kPropLong},
    {71, 71, kPropLong},
    {73, 95, kPropLong},
    {98, 121, kPropLong},
    {126, 130, kPropLong},
    {181, 181, kPropLong},
    {203, 210, kPropLong},
    {215, 216, kPropLong},
    {501, 507, kPropLong},
    {510, 510, kPropLong},
    {515, 515, kPropLong},
    {520, 524, kPropLong},
    {1000, 1000, kPropLong},
    {1003, 1006, kPropLong},
    {1500, 1501, kPropLong},
    {1514, 1516, kPropLong},
    {3000, 3018, kPropLong},
    {3020, 3027, kPropLong},
    {3029, 3031, kPropLong},
    {3033, 3035, kPropLong},
    {3037, 3037, kPropLong},
    {3040, 3041, kPropLong},
    {3044, 3045, kPropLong},
    {3047, 3047, kPropLong},
    {3049, 3049, kPropLong},
    {3100, 3105, kPropLong},
    {3107, 3107, kPropLong},
    {3109, 3117, kPropLong},
    {3119, 3119, kPropLong},
    {3121, 3121, kPropLong},
    {3123, 3124, kPropLong},
    // texts
    {6, 6, kPropString},
    {35, 38, kPropString},
    {70, 70, kPropString},
    {72, 72, kPropString},
    {96, 97, kPropString},
    {125, 125, kPropString},
    {500, 500, kPropString},
    {511, 512, kPropString},
    {516, 517, kPropString},
    {1001, 1001, kPropString},
    {1512, 1512, kPropString},
    {3028, 3028, kPropString},
    {3032, 3032, kPropString},
    {3036, 3036, kPropString},
    {3038, 3039, kPropString},
    {3042, 3043, kPropString},
    {3048, 3048, kPropString},
    {3108, 3108, kPropString},
    {3118, 3118, kPropString},
    {3122, 3122, kPropString},
    // the rest
    {19, 19, kPropPair},
    {65, 65, kPropDataSize},
    {69, 69, kPropFilePath},
    {1002, 1002, kPropFilePath},
    {180, 180, kPropVertex},
    {3019, 3019, kPropBuffer},
    {3050, 3050, kPropBuffer},
    {3106, 3106, kPropBuffer},
    {3046, 3046, kPropStringList},
    {3120, 3120, kPropStringList},
};

// Sums the lengths of the inclusive ranges, e.g. {11, 18} adds 8; this sizes the array that
// BuildTable fills.
constexpr std::size_t CountCodes() {
    std::size_t n = 0;
    for (const CodeRange& r : kRanges) n += r.last - r.first + 1;
    return n;
}

using Entry = std::pair<std::uint16_t, std::uint16_t>;

constexpr auto BuildTable() {
    std::array<Entry, CountCodes()> table{};
    std::size_t n = 0;
    for (const CodeRange& r : kRanges)
        for (int code = r.first; code <= r.last; ++code) table[n++] = {static_cast<std::uint16_t>(code), r.type};
    // Sorting by code makes lookups by lower_bound possible; with no duplicate codes the type
    // never decides the order.
    std::sort(table.begin(), table.end());
    return table;
}

constexpr auto kTable = BuildTable();
// Adding or removing a code means updating this count, or compilation fails.
static_assert(kTable.size() == 262, "the property-type table has 262 codes");

// Neighbours in the sorted table share a code only when two ranges overlap.
constexpr bool HasNoDuplicates() {
    for (std::size_t i = 1; i < kTable.size(); ++i)
        if (kTable[i].first == kTable[i - 1].first) return false;
    return true;
}
static_assert(HasNoDuplicates(), "a code appears twice in the property-type table");

}  // namespace

std::uint16_t GetPropertyType(std::uint16_t code) {
    const auto* it = std::lower_bound(kTable.begin(), kTable.end(), code,
                                      [](const Entry& e, std::uint16_t c) { return e.first < c; });
    // lower_bound gives the first entry not below the code; e.g. 19 finds (19, kPropPair), while
    // 200 lands on 203 and 0 lands on 1, so both answer kPropUnknown.
    return it != kTable.end() && it->first == code ? it->second : std::uint16_t{kPropUnknown};
}

std::span<const Entry> PropertyTypeTable() { return kTable; }

// Nothing to set up or release: kTable is built at compile time.
void InitPropertyTypeTable() {}
void FreePropertyTypeTable() {}

// All seven codes lie in the table's 32-bit integer ranges.
bool IsColorProperty(std::uint16_t code) {
    switch (code) {
    case 1:
    case 2:
    case 7:
    case 11:
    case 44:
    case 45:
    case 83: return true;
    default: return false;
    }
}

}  // namespace fv
