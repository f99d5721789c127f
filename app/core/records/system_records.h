#pragma once
// The loaded settings and what start-up derives from them: the settings row,
// the list colours and the document titles of the delivery-slip layouts.
//
// Flags hold -1 for true and 0 for false; codes and numbers are 64-bit; money
// is whole yen.

#include <array>
#include <cstdint>
#include <string>

#include "app/core/values/value.h"

namespace orvane {

// The loaded settings row (filled by System_Load).
struct System_Record {
    int Kno = 0;
    double Tax = 0;  // the rate as a fraction: 5 percent is 0.05
    int Taxkbn = 0;
    std::array<std::string, 8> Logo;  // indexes 1 to 7
    int Kshoho = 0;
    std::string KshohoNm;
    int Kzhoho = 0;
    std::string KzhohoNm;
    int INITKZKBN = 0;
    int Skhoho = 0;
    std::string SkhohoNm;
    int Urkbn = 0;
    std::string UrkbnNm;
    int UrMeisai = 0;
    std::string JFTDurl;
    std::string MECD;
    Date INSTALL_DATE{};
    Date GTDATE{};
    Currency JTESU = 0;
    std::string JTosi;
    std::string JName;
    std::string JUid;
    std::string JPass;
    int NOHINSHO = 0;
    int SEIKYUSHO = 0;
    int Autocheck = 0;
};

extern System_Record System_Rec;

// Pale row colours of the lists, 0x00BBGGRR (indexes 1 to 7).
extern std::array<std::uint32_t, 8> Color_Table;

// Document titles of the delivery-slip layouts (indexes 0 to 6).
extern std::array<std::string, 7> Denshu_Title;

// Every field but Kno, INSTALL_DATE, GTDATE and Autocheck, which the load
// that follows sets anyway.
void System_Rec_Clear();

}  // namespace orvane
