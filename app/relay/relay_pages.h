#pragma once
// The pages of the relay site that the relay-site browser reacts to, and
// what it reads from and writes into them. A page is recognised by its
// full address: the site's secure base address followed by the page's
// path, exactly.

#include <map>
#include <optional>
#include <string>

#include "app/core/records/relay_records.h"

namespace orvane {

enum class Relay_Page {
    None,
    Login,          // "/login.html"
    Random_Number,  // the matrix-card challenge
    Top,            // the top page after login
    Search,         // the order-history search
    Result,         // its result
    Details,        // the order slip details
    Member_Search,  // the member search
};

// "https://" + the site's host, with ":port" when it is not 443.
std::string Relay_Base_Address();
std::string Relay_Page_Address(Relay_Page page);
// The page an address is; None for any other address.
Relay_Page Relay_Page_Of(const std::string& address);

// The text on the result page when nothing was found.
inline constexpr const char* Relay_No_Data = "該当データがありません";

// The values for the fields of the order-history search form (by field
// name), or nothing when there is nothing to search for. With a relay slip
// number: its characters 1-5, 6-7 and from the 9th on (both bottom
// fields); else the shop's slip number alone.
std::optional<std::map<std::string, std::string>> Relay_Search_Fields(const Browser_Record& request);

// What the details page says: the relay slip number (16 characters from the
// shop's member code and "-", found in the text that follows the slip-number
// heading) and the open key (the first 4 characters of the wide cell after
// the open-key heading). Nothing when the heading or the shop's number is
// missing.
struct Relay_Details {
    std::string cdno;
    std::string kaiji;
};
std::optional<Relay_Details> Relay_Details_Read(const std::string& after_slip_heading, const std::string& key_cell,
                                                const std::string& member_code);

}  // namespace orvane
