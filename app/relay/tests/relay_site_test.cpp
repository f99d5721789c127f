// Where the relay order site is: the host, port and trusted authorities a
// shop names in the registry (pointed at a temporary folder), the pages the
// browser then recognises, the start page of a new installation's settings
// row, and the XML-RPC post reaching a site on loopback named only there.
#include <gtest/gtest.h>

#include "app/core/program/relay_site_setting.h"
#include "app/core/program/settings.h"
#include "app/core/records/system_records.h"
#include "app/relay/relay_pages.h"
#include "app/relay/relay_site.h"
#include "app/relay/tests/relay_fixture.h"
#include "app/relay/xmlrpc_post.h"
#include "platform/registry/registry.h"

namespace {

using namespace orvane;
using namespace relay_test;
namespace reg = platform::registry;

class RelaySite : public RelayTest {
protected:
    void SetUp() override {
        RelayTest::SetUp();
        Clear_Relay_Site();
    }
};

TEST_F(RelaySite, TheRegistryNamesTheSiteAndItsLoginPage) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> values;
        std::string base;
        std::string ca_file;
    };
    const Case cases[] = {
        {{}, std::string("https://") + Relay_Host, ""},
        {{{"Host", "   "}}, std::string("https://") + Relay_Host, ""},
        {{{"Host", "relay.shop.test"}}, "https://relay.shop.test", ""},
        {{{"Host", " relay.shop.test "}, {"Port", "443"}}, "https://relay.shop.test", ""},
        {{{"Host", "relay.shop.test"}, {"Port", "8443"}, {"CaFile", "/etc/shop/relay-ca.pem"}},
         "https://relay.shop.test:8443",
         "/etc/shop/relay-ca.pem"},
        {{{"Host", "relay.shop.test"}, {"Port", "84430"}}, "https://relay.shop.test", ""},
        {{{"Host", "relay.shop.test"}, {"Port", "eighty"}}, "https://relay.shop.test", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        reg::delete_key(Relay_Site_Key);
        for (const auto& [name, value] : c.values) reg::set_string(Relay_Site_Key, name, value);
        EXPECT_EQ(Relay_Base_Address(), c.base);
        EXPECT_EQ(Relay_Site_In_Use().ca_file, c.ca_file);
        EXPECT_EQ(Jftd_Login_Url(), c.base + "/login.html");
        EXPECT_EQ(Relay_Page_Of(c.base + "/login.html"), Relay_Page::Login);
    }
    // A test's own site goes before the registry's, until it is cleared.
    Relay_Site own;
    own.host = "own.test";
    Set_Relay_Site(own);
    EXPECT_EQ(Relay_Base_Address(), "https://own.test");
    Clear_Relay_Site();
    EXPECT_EQ(Relay_Base_Address(), "https://relay.shop.test");
}

// A new installation's start page lies on the configured site, so the
// browser's automatic login recognises it; a blank start page saved on the
// settings screen is the same page (both read with the sqlite3 tool).
TEST_F(RelaySite, ANewSettingsRowStartsAtTheConfiguredLoginPage) {
    reg::set_string(Relay_Site_Key, "Host", "relay.shop.test");
    reg::set_string(Relay_Site_Key, "Port", "8443");
    data_sql("DELETE FROM M_SYSTEM;");
    System_Table_Create();
    EXPECT_EQ(data_sql("SELECT JFTDurl FROM M_SYSTEM;"), "https://relay.shop.test:8443/login.html\n");
    System_Load();
    EXPECT_EQ(Relay_Page_Of(System_Rec.JFTDurl), Relay_Page::Login);

    // Without the registry's site: the built-in host.
    reg::delete_key(Relay_Site_Key);
    data_sql("DELETE FROM M_SYSTEM;");
    System_Table_Create();
    EXPECT_EQ(data_sql("SELECT JFTDurl FROM M_SYSTEM;"), std::string("https://") + Relay_Host + "/login.html\n");
}

// The order upload goes where the registry says: a site on loopback with a
// certificate for "localhost", trusted through the registry's CaFile.
TEST_F(RelaySite, TheUploadReachesTheSiteTheRegistryNames) {
    cert = testsupport::make_self_signed_certificate(site_dir.path(), "localhost");
    const fs::path request = jftd_folder() / "hachu.xml";
    testsupport::write_file(request, "<?xml version=\"1.0\"?><methodCall><methodName>" + std::string(XmlRpc_Method) +
                                         "</methodName><params><param><value><struct></struct></value></param></params>"
                                         "</methodCall>");
    site.emplace(testsupport::python_command(
                     fs::path(ORVANE_TEST_DATA) / "relay_peer.py",
                     {site_dir.path().string(), cert.certificate.string(), cert.key.string(), request.string(), "ng"}),
                 site_dir / "site.log");
    const fs::path port_file = site_dir / "port";
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(port_file) || site->ended(); }));
    ASSERT_TRUE(fs::exists(port_file)) << testsupport::read_file(site_dir / "site.log");
    const std::string port = testsupport::read_file(port_file);
    reg::set_string(Relay_Site_Key, "Host", "localhost");
    reg::set_string(Relay_Site_Key, "Port", port);
    reg::set_string(Relay_Site_Key, "CaFile", cert.certificate.string());

    const XmlRpc_Reply reply = XmlRpc_Post(request.string());
    EXPECT_EQ(reply.status, 200) << reply.body;
    ASSERT_TRUE(site_got(0));
    const std::map<std::string, std::string> got = site_record(0);
    EXPECT_EQ(got.at("path"), XmlRpc_Path);
    bool host_header = false;
    for (const auto& [key, value] : got)
        if (key.rfind("header.", 0) == 0 && value.rfind("Host:localhost", 0) == 0) host_header = true;
    EXPECT_TRUE(host_header) << "the Host header names the configured site";
    EXPECT_EQ(site->wait_exit(), 0);
}

}  // namespace
