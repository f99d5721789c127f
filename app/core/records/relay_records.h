#pragma once
// Requests of the relay network: the embedded browser and the partner shop
// picked in the member directory.

#include <cstdint>
#include <string>

#include <QPointer>
#include <QWidget>

namespace orvane {

// An embedded-browser request.
struct Browser_Record {
    int Mode = 0;
    std::string Upload_File;
    std::int64_t Order_No = 0;
    std::string Relay_Order_No;
};

// A relay partner-shop pick.
struct Meibo_Record {
    QPointer<QWidget> Caller_Form;
    std::string Youtel;
    std::string Youfax;
    std::string Youaddr;
    std::string Younm;
    std::string Todoke_Zip;
    std::string Todoke_Addr;
};

extern Browser_Record Browser_Rec;
extern Meibo_Record Meibo_Rec;

void Browser_Rec_Clear();
// Every field.
void Meibo_Rec_Clear();

}  // namespace orvane
