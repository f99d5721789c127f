// The relay-site pages the browser recognises by their exact address, the
// search form's values and what is read from the details page.
#include <gtest/gtest.h>

#include "app/relay/relay_pages.h"
#include "app/relay/relay_site.h"

namespace {

using namespace orvane;

class Relay_Pages : public ::testing::Test {
protected:
    void SetUp() override {
        Relay_Site s;
        s.host = "relay.test";
        s.port = 8443;
        Set_Relay_Site(s);
    }
    void TearDown() override { Set_Relay_Site({}); }
};

TEST_F(Relay_Pages, AddressesAreMatchedExactly) {
    EXPECT_EQ(Relay_Base_Address(), "https://relay.test:8443");
    const std::string base = "https://relay.test:8443";
    struct Case {
        std::string address;
        Relay_Page page;
    };
    // Matching is on the whole address. A query string, different case, plain http, a missing or
    // different port, another host or an empty string all give None.
    const Case cases[] = {
        {base + "/login.html", Relay_Page::Login},
        {base + "/sys/auth/login/aut1010001Login/login/", Relay_Page::Random_Number},
        {base + "/sys/imc/top/imc1010001ImcMain/index/", Relay_Page::Top},
        {base + "/sys/ord/order/ord2050001OrderHistorySearch/index/", Relay_Page::Search},
        {base + "/sys/ord/order/ord2050001OrderHistorySearch/doSearchByOrderNo/", Relay_Page::Result},
        {base + "/sys/ord/order/ord2030003OrderSlipDetails/normalDetails/", Relay_Page::Details},
        {base + "/sys/imc/service/imc2010001MemberSearchList/index/", Relay_Page::Member_Search},
        {base + "/login.html?x=1", Relay_Page::None},
        {base + "/LOGIN.html", Relay_Page::None},
        {"http://relay.test:8443/login.html", Relay_Page::None},
        {"https://relay.test/login.html", Relay_Page::None},
        {"https://other.test:8443/login.html", Relay_Page::None},
        {"", Relay_Page::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Relay_Page_Of(c.address), c.page);
    }
    // With the override cleared, page addresses fall back to the built-in Relay_Host with no port
    // written.
    Set_Relay_Site({});
    EXPECT_EQ(Relay_Page_Address(Relay_Page::Login), std::string("https://") + Relay_Host + "/login.html");
}

TEST_F(Relay_Pages, SearchFieldsFromTheRequest) {
    Browser_Record r;
    r.Order_No = 10010015;
    r.Relay_Order_No = "01234100000123";
    using Fields = std::map<std::string, std::string>;
    // The relay order number is split into fields: the first five characters are the member code,
    // the next two the middle field, and the last six go into both bottom fields. For
    // "01234100000123" this gives 01234, 10 and 000123. orderNum stays blank.
    EXPECT_EQ(Relay_Search_Fields(r), (Fields{{"memberCd", "01234"},
                                              {"orderSlipNumMiddle", "10"},
                                              {"orderSlipNumBottomFrom", "000123"},
                                              {"orderSlipNumBottomTo", "000123"},
                                              {"orderNum", ""}}));
    r.Relay_Order_No.clear();
    // Without a relay order number only orderNum is filled, with the shop's order number.
    EXPECT_EQ(Relay_Search_Fields(r), (Fields{{"memberCd", ""},
                                              {"orderSlipNumMiddle", ""},
                                              {"orderSlipNumBottomFrom", ""},
                                              {"orderSlipNumBottomTo", ""},
                                              {"orderNum", "10010015"}}));
    r.Order_No = 0;
    // With neither number there is nothing to search for, and the result is empty.
    EXPECT_FALSE(Relay_Search_Fields(r));
}

TEST_F(Relay_Pages, DetailsGiveTheShopsSlipNumberAndKey) {
    // Leading blanks are dropped and the slip number ends at the first blank. The key is the
    // digits before the full-width bracket.
    const auto d = Relay_Details_Read("  01234-10-0000123 区分 通常 開示キー", " 4321（お客様用）", "01234");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->cdno, "01234-10-0000123");
    EXPECT_EQ(d->kaiji, "4321");
    // The number must begin with the shop's own member code followed by a hyphen; an empty member
    // code accepts nothing.
    EXPECT_FALSE(Relay_Details_Read("99999-10-0000123", "4321", "01234")) << "another shop's number";
    EXPECT_FALSE(Relay_Details_Read("012341000", "4321", "01234")) << "no hyphen after the code";
    EXPECT_FALSE(Relay_Details_Read("01234-10-0000123", "4321", "")) << "no member code set";
    // A number too short for the full pattern is still accepted; a key text with no digits gives
    // an empty key.
    const auto short_text = Relay_Details_Read("01234-1", "", "01234");
    ASSERT_TRUE(short_text);
    EXPECT_EQ(short_text->cdno, "01234-1");
    EXPECT_EQ(short_text->kaiji, "");
}

}  // namespace
