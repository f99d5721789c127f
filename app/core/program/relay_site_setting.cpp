/*
 * Reads the relay site's registry values over the defaults of Relay_Site_Setting, each trimmed of
 * spaces and tabs. The site address and the login page are built from the result.
 */
#include "app/core/program/relay_site_setting.h"

#include <string_view>

#include "platform/log/log.h"
#include "platform/registry/registry.h"

namespace orvane {

namespace {

std::string value_of(std::string_view name) {
    std::string text = platform::registry::get_string(Relay_Site_Key, name).value_or(std::string());
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // Once first is not npos, a non-blank character exists, so the last one is found too. For
    // example, " x\t" gives "x".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

Relay_Site_Setting Relay_Site_Setting_Read() {
    Relay_Site_Setting site;
    if (std::string host = value_of("Host"); !host.empty()) site.host = std::move(host);
    if (const std::string port = value_of("Port"); !port.empty()) {
        // At most five digits keep std::stoi from overflowing. Values such as "0", "65536" or
        // "44a" are logged and leave 443 in place, while an empty Port keeps 443 without a log
        // line.
        if (port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos && std::stoi(port) >= 1 &&
            std::stoi(port) <= 65535)
            site.port = std::stoi(port);
        else
            platform::log::write("relay",
                                 std::string(Relay_Site_Key) + " Port \"" + port + "\" is no port number; 443 is used");
    }
    // An empty CaFile is stored as empty text; nothing here checks that the file exists.
    site.ca_file = value_of("CaFile");
    return site;
}

std::string Relay_Site_Address(const std::string& host, int port) {
    std::string address = "https://" + host;
    if (port != 443) address += ":" + std::to_string(port);
    return address;
}

std::string Jftd_Login_Url() {
    const Relay_Site_Setting site = Relay_Site_Setting_Read();
    return Relay_Site_Address(site.host, site.port) + "/login.html";
}

}  // namespace orvane
