/*
 * Maps relay-site pages to addresses and back. It also builds the order-history search fields from
 * a browser record and reads the relay slip number and open key from a details page. An address is
 * the current base address plus a fixed path from Page_Paths, and the base is fetched from
 * Relay_Site_In_Use on each call. Recognition strips the base and needs an exact path match, so an
 * address with a query string gives None.
 */
#include "app/relay/relay_pages.h"

#include <QString>

#include "app/relay/relay_site.h"

namespace orvane {

namespace {

struct Page_Path {
    Relay_Page page;
    const char* path;
};
// In the order the pages are compared.
constexpr Page_Path Page_Paths[] = {
    {Relay_Page::Login, "/login.html"},
    {Relay_Page::Random_Number, "/sys/auth/login/aut1010001Login/login/"},
    {Relay_Page::Top, "/sys/imc/top/imc1010001ImcMain/index/"},
    {Relay_Page::Search, "/sys/ord/order/ord2050001OrderHistorySearch/index/"},
    {Relay_Page::Result, "/sys/ord/order/ord2050001OrderHistorySearch/doSearchByOrderNo/"},
    {Relay_Page::Details, "/sys/ord/order/ord2030003OrderSlipDetails/normalDetails/"},
    {Relay_Page::Member_Search, "/sys/imc/service/imc2010001MemberSearchList/index/"},
};

QString chars(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

std::string Relay_Base_Address() {
    const Relay_Site site = Relay_Site_In_Use();
    return Relay_Site_Address(site.host, site.port);
}

std::string Relay_Page_Address(Relay_Page page) {
    for (const Page_Path& p : Page_Paths)
        if (p.page == page) return Relay_Base_Address() + p.path;
    return {};
}

Relay_Page Relay_Page_Of(const std::string& address) {
    const std::string base = Relay_Base_Address();
    if (address.compare(0, base.size(), base) != 0) return Relay_Page::None;
    const std::string path = address.substr(base.size());
    for (const Page_Path& p : Page_Paths)
        if (path == p.path) return p.page;
    return Relay_Page::None;
}

// With a relay slip number such as "ABCDEFGHIJKL", memberCd is "ABCDE", the middle field is "FG"
// and both bottom fields are "IJKL". The eighth character, "H", is skipped.
std::optional<std::map<std::string, std::string>> Relay_Search_Fields(const Browser_Record& request) {
    const QString cdno = chars(request.Relay_Order_No);
    if (!cdno.isEmpty()) {
        const std::string bottom = cdno.mid(8).toStdString();
        return std::map<std::string, std::string>{{"memberCd", cdno.left(5).toStdString()},
                                                  {"orderSlipNumMiddle", cdno.mid(5, 2).toStdString()},
                                                  {"orderSlipNumBottomFrom", bottom},
                                                  {"orderSlipNumBottomTo", bottom},
                                                  {"orderNum", ""}};
    }
    // With no relay number and a shop slip number below 1, there is nothing to search.
    if (request.Order_No < 1) return std::nullopt;
    return std::map<std::string, std::string>{{"memberCd", ""},
                                              {"orderSlipNumMiddle", ""},
                                              {"orderSlipNumBottomFrom", ""},
                                              {"orderSlipNumBottomTo", ""},
                                              {"orderNum", std::to_string(request.Order_No)}};
}

std::optional<Relay_Details> Relay_Details_Read(const std::string& after_slip_heading, const std::string& key_cell,
                                                const std::string& member_code) {
    // An empty member code gives nothing; otherwise the search would be for "-" alone, which any
    // hyphen matches.
    if (member_code.empty()) return std::nullopt;
    const QString text = chars(after_slip_heading);
    const qsizetype at = text.indexOf(chars(member_code + "-"));
    if (at < 0) return std::nullopt;
    Relay_Details d;
    // The number starts at the first occurrence of "code-" and runs 16 characters, or fewer if the
    // text ends sooner.
    d.cdno = text.mid(at, 16).toStdString();
    // The open key is the first four characters of the key cell with its outer spaces removed.
    d.kaiji = chars(key_cell).trimmed().left(4).toStdString();
    return d;
}

}  // namespace orvane
