#pragma once
// Where the relay network's order site is. The shop's installation names it
// in the registry, key HKEY_CURRENT_USER\Software\Nadrel\Orvanis100\RelaySite,
// string values Host, Port (443 when left out) and CaFile (a PEM file of the
// authorities trusted for the site's certificate; the system's when left
// out); without a Host the built-in site below is used. The program, the
// relay upload and the relay-site browser read it from here, and a new
// settings row takes its login page as the browser's start page.

#include <string>

namespace orvane {

inline constexpr const char* Relay_Site_Key = "HKEY_CURRENT_USER\\Software\\Nadrel\\Orvanis100\\RelaySite";
inline constexpr const char* Relay_Default_Host = "order.jftd-relay.example";

struct Relay_Site_Setting {
    std::string host = Relay_Default_Host;
    int port = 443;
    std::string ca_file;
};

// The registry's values over the defaults; a Port that is no port number
// keeps 443 and is logged.
Relay_Site_Setting Relay_Site_Setting_Read();

// "https://" + host, with ":port" when it is not 443.
std::string Relay_Site_Address(const std::string& host, int port);

// The site's login page ("/login.html") at the registry's site: the start
// page of a new installation's relay-site browser and of a blank setting.
std::string Jftd_Login_Url();

}  // namespace orvane
