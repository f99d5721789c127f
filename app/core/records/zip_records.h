#pragma once
// The candidates of the last postal-code lookup.

#include <array>
#include <cstdint>
#include <string>

namespace orvane {

// Postal-code lookup state; only entries 0 to Count - 1 of the lists are
// meaningful.
struct Zip_Record {
    int Chosen = 0;
    std::int64_t Count = 0;
    std::int64_t Mark_Row = 0;
    std::string Office_Name;
    std::array<std::string, 70> Zip_List;
    std::array<std::string, 70> Addr_List;
};

extern Zip_Record Zip_Rec;

// Chosen, Count, Mark_Row, Office_Name and entries 0 to 6 of both lists;
// entries 7 to 69 keep an earlier lookup's candidates.
void Zip_Rec_Clear();

}  // namespace orvane
