// The browser engine's start as the shop meets it: run as root (as CI runs
// the tests) with nothing set in the environment, the browser opens and the
// program goes on; without the engine's helper process, or when the page's
// process ends, the browser is a Japanese message. Its own program, because
// the engine reads its environment once, when it starts (ctest runs each
// test in a process of its own).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/core/records/relay_records.h"
#include "app/core/records/system_records.h"
#include "app/relay/browser/i_browser.h"
#include "app/relay/browser/web_engine_start.h"
#include "app/relay/relay_browser_loader.h"
#include "app/relay/tests/relay_fixture.h"
#include "platform/forms/dialog_script.h"
#include "platform/log/log.h"

namespace relay_test {
namespace {

namespace pf = platform::forms;
using namespace orvane;

class BrowserStart : public RelayTest {
protected:
    static void SetUpTestSuite() {
        RelayTest::SetUpTestSuite();
        // No graphics card on a test machine; the sandbox is left as a shop has it.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    }
    void SetUp() override {
        RelayTest::SetUp();
        ASSERT_TRUE(platform::log::open(pf / "Orvane.log"));
        System_Rec.JFTDurl = "data:text/html;charset=utf-8,<title>relay</title><p>ok</p>";
        Browser_Rec_Clear();
        Browser_Rec.Mode = 4;
    }
    void TearDown() override {
        if (auto* b = pf::Screen::find_screen("i_Browser")) b->unload();
        platform::log::close();
        RelayTest::TearDown();
    }
    std::string logged() const { return testsupport::read_file(pf / "Orvane.log"); }
};

TEST_F(BrowserStart, AMissingHelperProcessIsAMessageAndNoWindow) {
    const testsupport::ScopedEnv helper{"QTWEBENGINE_PROCESS_PATH", (pf / "no-such-helper").string()};
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    i_Browser_Show();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "エラー");
    EXPECT_EQ(script.shown()[0].text.rfind(kBrowserMissing, 0), 0u) << script.shown()[0].text;
    EXPECT_EQ(pf::Screen::find_screen("i_Browser"), nullptr);
    EXPECT_NE(logged().find("no-such-helper"), std::string::npos);
}

TEST_F(BrowserStart, AsRootTheBrowserStartsWithoutTheSandboxAndTheProgramGoesOn) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    pf::DialogScript script;  // any message box is recorded, not waited for
    i_Browser_Show();
    auto* b = qobject_cast<i_Browser*>(pf::Screen::find_screen("i_Browser"));
    ASSERT_NE(b, nullptr);
    std::optional<bool> loaded;
    QObject::connect(b->WebBrowser1->page(), &QWebEnginePage::loadFinished, b, [&](bool ok) { loaded = ok; });
    testsupport::wait_for([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return loaded.has_value();
    });
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(*loaded);
    EXPECT_EQ(b->WebBrowser1->title().toStdString(), "relay");
    EXPECT_TRUE(script.shown().empty());
    EXPECT_NE(logged().find("without Chromium's sandbox"), std::string::npos);

    // The page's process ends under it: a message, and the program goes on.
    const qint64 page_process = b->WebBrowser1->page()->renderProcessPid();
    ASSERT_GT(page_process, 0);
    script.answer(pf::MsgResult::Ok);
    ASSERT_EQ(::kill(static_cast<pid_t>(page_process), SIGKILL), 0);
    ASSERT_TRUE(testsupport::wait_for([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return !script.shown().empty();
    }));
    EXPECT_EQ(script.shown()[0].title, "エラー");
    std::string shown = Browser_Page_Ended;  // a box shows CR LF as LF
    std::erase(shown, '\r');
    EXPECT_EQ(script.shown()[0].text, shown);
    EXPECT_NE(logged().find("the page's process ended"), std::string::npos);
}

}  // namespace
}  // namespace relay_test
