// The relay-site browser lives in a library of its own that the program
// loads when the browser first opens: the program itself does not map Qt
// WebEngine at start.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/core/records/system_records.h"
#include "app/relay/relay_browser_loader.h"
#include "platform/forms/application.h"
#include "platform/forms/screen.h"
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

// The library takes everything but the browser from the program: the
// dynamic loader, asked to bind every symbol of both at once, finds none
// missing.
TEST(BrowserLibrary, TheProgramHoldsEverythingTheLibraryTakesFromIt) {
    const std::string bin = ORVANE_BIN_DIR;
    const auto r =
        testsupport::run({"sh", "-c",
                          "LD_TRACE_LOADED_OBJECTS=1 LD_WARN=yes LD_BIND_NOW=yes LD_PRELOAD=\"$1/libOrvaneBrowser.so\" "
                          "/lib64/ld-linux-x86-64.so.2 \"$1/Orvane\" 2>&1",
                          "sh", bin});
    EXPECT_NE(r.out.find("libOrvaneBrowser.so"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("undefined symbol"), std::string::npos) << r.out;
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

    // The library works on the program's own records and screens, not on
    // copies of its own: the start page set here opens its window, and the
    // program finds that window among its screens.
    platform::forms::ensure_application();
    System_Rec.JFTDurl = "http://127.0.0.1:9/login.html";
    show();
    platform::forms::Screen* browser = platform::forms::Screen::find_screen("i_Browser");
    ASSERT_NE(browser, nullptr);
    browser->unload();
}

}  // namespace
}  // namespace orvane
