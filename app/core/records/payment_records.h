#pragma once
// A request to the payment dialog.
//
// Flags hold -1 for true and 0 for false; codes and numbers are 64-bit; money
// is whole yen.

#include <cstdint>

namespace orvane {

// A payment dialog request.
struct Nyukin_Record {
    int Mode = 0;
    std::int64_t NNO = 0;
    std::int64_t TSCD = 0;
    int Done = 0;
};

extern Nyukin_Record Nyukin_Rec;

void Nyukin_Rec_Clear();

}  // namespace orvane
