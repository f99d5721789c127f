// The relay-site browser lives in a library of its own that the program
// loads when the browser first opens: the program itself does not map Qt
// WebEngine at start.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/relay/relay_browser_loader.h"
#include "testsupport/testsupport.h"

namespace orvane {
namespace {

bool web_engine_mapped() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libQt6WebEngineCore") != std::string::npos;
}

TEST(BrowserLibrary, TheProgramDoesNotLinkTheBrowserEngine) {
    const auto r = testsupport::run({"readelf", "-d", std::string(ORVANE_BIN_DIR) + "/Orvane"});
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("libQt6Widgets"), std::string::npos);
    EXPECT_EQ(r.out.find("WebEngine"), std::string::npos) << r.out;
}

TEST(BrowserLibrary, LoadsOnDemandAndAMissingLibraryIsTold) {
    std::string why;
    EXPECT_EQ(Relay_Browser_Entry("/nonexistent-folder", why), nullptr);
    EXPECT_NE(why.find(kBrowserLibrary), std::string::npos) << why;

    EXPECT_FALSE(web_engine_mapped());
    why.clear();
    Browser_Show_Entry show = Relay_Browser_Entry(ORVANE_BIN_DIR, why);
    ASSERT_NE(show, nullptr) << why;
    EXPECT_TRUE(web_engine_mapped());
}

}  // namespace
}  // namespace orvane
