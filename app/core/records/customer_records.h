#pragma once
// The customer and the delivery destination last loaded, handed from the
// lookups to the screens that show them.
//
// Flags hold -1 for true and 0 for false; codes and numbers are 64-bit; money
// is whole yen.

#include <cstdint>
#include <string>

#include "app/core/values/value.h"

namespace orvane {

// One customer (filled by the customer loads).
struct Tokuisaki_Record {
    int Found = 0;
    int Edit_Mode = 0;
    std::int64_t TSCD = 0;
    std::string TSNAME;
    std::string TSKANA;
    std::string TSZIP;
    std::string TSADDR;
    std::string TSTEL1;
    std::string TSTEL2;
    std::string TSTEL3;
    int KSHOHO = 0;
    std::string KSHOHONM;
    int SKHOHO = 0;
    std::string SKHOHONM;
    int KZHOHO = 0;
    std::string KZHOHONM;
    int SIME = 0;
    std::string SIME_BIKO;
    std::string KOZA;
    std::string MAIL;
    Currency INITZAN = 0;
    Currency ZAN = 0;
    std::string INITZANFLG;
    int PTNNO = 0;
    std::string PTNNAME;
    std::string COMMENT;
    int KSITE = 0;
};

// One delivery destination.
struct Todoke_Record {
    int Edit_Mode = 0;
    int Found = 0;
    std::int64_t TDCD = 0;
    std::string TDNAME;
    std::string TDZIP;
    std::string TDADDR;
    std::string TDTEL1;
    std::string TDTEL2;
    std::string TDTEL3;
    std::string TDBIKO;
};

extern Tokuisaki_Record Tokuisaki_Rec;
extern Todoke_Record Todoke_Rec;

// Found to INITZANFLG; PTNNO, PTNNAME, COMMENT and KSITE keep the customer
// loaded before.
void Tokuisaki_Rec_Clear();
void Todoke_Rec_Clear();

}  // namespace orvane
