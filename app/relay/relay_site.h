#pragma once
// The relay network's order site as the upload reaches it: the host (in
// the address and in the "Host" header), the XML-RPC path and method, and
// the transfer's limits. The host, port and trusted authorities are the
// installation's (Relay_Site_Setting_Read, the registry key RelaySite);
// tests point the same host name at a server of their own on loopback and
// name the authority that signed its certificate. Certificates are checked
// either way.

#include <chrono>
#include <cstddef>
#include <string>

#include "app/core/program/relay_site_setting.h"

namespace orvane {

inline constexpr const char* Relay_Host = Relay_Default_Host;
inline constexpr const char* XmlRpc_Path = "/sys/xmlrpc/OrderSlipImport";
inline constexpr const char* XmlRpc_Method = "ord_order_ord2020004OrderSlipImportXmlrpc.doImport";

struct Relay_Site {
    std::string host = Relay_Host;
    int port = 443;
    // An address the host name is sent to instead of its own ("127.0.0.1");
    // empty: the name is resolved as usual.
    std::string address;
    // Trusted authorities (PEM file); empty: the system's.
    std::string ca_file;
    // The whole post, from connecting to the last byte of the reply.
    std::chrono::milliseconds timeout{std::chrono::minutes(2)};
    std::chrono::milliseconds connect_timeout{std::chrono::seconds(30)};
    // A reply larger than this ends the transfer.
    std::size_t max_reply_bytes = 16 * 1024 * 1024;
};

// The site in use: the one set by a test, else the installation's.
Relay_Site Relay_Site_In_Use();
// Replaces it (tests); clearing goes back to the installation's.
void Set_Relay_Site(Relay_Site site);
void Clear_Relay_Site();

}  // namespace orvane
