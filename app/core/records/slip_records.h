#pragma once
// Requests about one slip handed between the slip screens: save and print,
// read-only view, and the slip picked for copying.
//
// Flags hold -1 for true and 0 for false; codes and numbers are 64-bit; money
// is whole yen.

#include <cstdint>

namespace orvane {

// A slip save and print request.
struct Slip_Save_Record {
    int Confirmed = 0;
    std::int64_t DNO = 0;
    int URKBN = 0;
    std::int64_t Send_Dno = 0;
    int Archived = 0;
    int Todoke_Mode = 0;
    int Tokuisaki_Mode = 0;
    int Print_Kind = 0;
    int Uchiwake_Mode = 0;
};

// A read-only slip view request.
struct Slip_Brows_Record {
    std::int64_t DNO = 0;
    int URKBN = 0;
    int Archived = 0;
    std::int64_t UCHINO = 0;
    int Send_Locked = 0;
};

extern Slip_Save_Record Slip_Save_Rec;
extern Slip_Brows_Record Slip_Brows_Rec;

// The slip number picked in the copy picker.
extern std::int64_t Copy_Dno;

void Slip_Save_Rec_Clear();
void Slip_Brows_Rec_Clear();

}  // namespace orvane
