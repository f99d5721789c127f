#pragma once
// The write-back of the relay-site browser: the relay slip number and the
// open key read from the site's order-details page go into the inputs
// In_Cdno and In_Kaiji of the open slip screens, which show them. Only the
// shop's own orders are taken, and only into a screen that shows the slip
// the inquiry was made for: a screen opened on another slip meanwhile is
// left alone.

#include <cstdint>
#include <string>

namespace orvane {

// Writes into the read-only relay slip view B_Slip_Brows_JFTD when it is
// loaded and shows slip `order_no` (its In_Dno), and into the slip
// correction screen B_Slip_Ment when it is loaded, shows that slip (its
// L_DNO) and shows its relay detail (J_Meisai). Nothing is written when the
// relay slip number is blank or does not begin with the shop's member code
// (MECD), or when the open key is not a number (digits only). A failure
// while writing ends the program through the fatal-error report
// ("Cdno_Update").
void Cdno_Update(std::int64_t order_no, const std::string& cdno, const std::string& kaiji);

// Whether the values would be taken (the checks above).
bool Cdno_Acceptable(const std::string& cdno, const std::string& kaiji);

}  // namespace orvane
