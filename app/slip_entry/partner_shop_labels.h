#pragma once
// The partner shop of a relay slip shown beside its member code: the shop's
// name, address, order telephone and fax from the member directory, or four
// empty labels when the code is blank or not a member. Both slip screens
// show it the same way.

#include <string_view>

class QLabel;

namespace orvane {

struct Partner_Shop_Labels {
    QLabel* o_Younm = nullptr;
    QLabel* o_Youaddr = nullptr;
    QLabel* o_Youtel = nullptr;
    QLabel* o_Youfax = nullptr;
};

// Clears Meibo_Rec, looks the code up (Jftd_Meibo_Name, which refills
// Meibo_Rec) and fills the labels; true when the shop was found. A
// directory that cannot be read counts as not found (written to the log).
bool Partner_Shop_Show(const Partner_Shop_Labels& labels, std::string_view code);

}  // namespace orvane
