// The relay-site browser on Qt WebEngine against the relay site's pages
// played by Python's http.server over TLS on loopback, with a certificate
// made for the test. The test plays the user on the random-number page and
// reads what the site received from its records. The slip screens that
// receive the numbers are stand-ins with the controls the write-back needs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/core/records/relay_records.h"
#include "app/core/records/system_records.h"
#include "app/core/screens/in_text.h"
#include "app/relay/browser/i_browser.h"
#include "app/relay/browser/isub_browser.h"
#include "app/relay/cdno_update.h"
#include "app/relay/relay_site.h"
#include "app/relay/tests/relay_fixture.h"
#include "platform/forms/control_text.h"
#include "platform/forms/picture_button.h"
#include "platform/log/log.h"

namespace relay_test {
namespace {

namespace pf = platform::forms;
using namespace orvane;

// A slip screen as the write-back sees it: the slip it shows (the
// correction screen's L_DNO, the view's In_Dno), the two inputs and, for
// the correction screen, the relay detail frame. Made with new and
// unloaded with the other screens at the end of the test.
class Slip_Stand_In : public pf::Screen {
public:
    Slip_Stand_In(const char* name, std::int64_t dno) : Screen(name) {
        const bool ment = std::string_view(name) == "B_Slip_Ment";
        auto* number = new QLabel(QString::number(dno), this);
        pf::name_control(number, ment ? "L_DNO" : "In_Dno");
        J_Meisai = new QFrame(this);
        pf::name_control(J_Meisai, "J_Meisai");
        In_Cdno = new InText(J_Meisai);
        pf::name_control(In_Cdno, "In_Cdno");
        In_Kaiji = new InText(J_Meisai);
        pf::name_control(In_Kaiji, "In_Kaiji");
        In_Cdno->Set_Text("");
        In_Kaiji->Set_Text("");
        load();
        show_modeless();
    }
    QFrame* J_Meisai;
    InText* In_Cdno;
    InText* In_Kaiji;
};

using Record = std::pair<std::string, std::map<std::string, std::string>>;

class Browser : public RelayTest {
protected:
    // Before the engine starts: no sandbox (the tests may run as root, where
    // the engine refuses its sandbox) and no graphics card.
    static void SetUpTestSuite() {
        RelayTest::SetUpTestSuite();
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }

    void SetUp() override {
        RelayTest::SetUp();
        cert = testsupport::make_self_signed_certificate(site_dir.path(), Site_Host);
        start_web_site(cert, cert.certificate);
        Browser_Rec_Clear();
        Browser_Rec.Mode = 4;
    }

    // The site presenting `server`, trusted through the authorities of
    // `ca_file`, in place of one started before.
    void start_web_site(const testsupport::TlsCertificate& server, const fs::path& ca_file) {
        const fs::path port_file = site_dir / "port";
        web.reset();
        fs::remove(port_file);
        web.emplace(
            testsupport::python_command(fs::path(ORVANE_TEST_DATA) / "relay_web_site.py",
                                        {site_dir.path().string(), server.certificate.string(), server.key.string()}),
            site_dir / "site.log");
        ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(port_file) || web->ended(); }));
        ASSERT_TRUE(fs::exists(port_file)) << testsupport::read_file(site_dir / "site.log");
        Relay_Site s;
        s.host = Site_Host;
        s.port = std::stoi(testsupport::read_file(port_file));
        s.address = "127.0.0.1";
        s.ca_file = ca_file.string();
        Set_Relay_Site(s);
        System_Rec.JFTDurl = Relay_Page_Address(Relay_Page::Login);
    }

    // Lets the browser work until `done` holds (false when it never does).
    static bool wait_until(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > std::chrono::milliseconds(testsupport::kPatience).count()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }

    i_Browser* open_browser() {
        i_Browser_Show();
        auto* b = qobject_cast<i_Browser*>(pf::Screen::find_screen("i_Browser"));
        if (b) QObject::connect(b, &i_Browser::Page_Done, b, [this](int page) { done.push_back(page); });
        return b;
    }
    bool page_done(Relay_Page page) {
        return wait_until([&] { return std::count(done.begin(), done.end(), static_cast<int>(page)) > 0; });
    }

    // The site's records so far, in order (the browser's own icon requests
    // left out).
    std::vector<Record> records() const {
        std::vector<Record> out;
        for (int n = 0;; ++n) {
            const fs::path file = site_dir / ("record-" + std::to_string(n) + ".json");
            if (!fs::exists(file)) return out;
            if (testsupport::read_file(file).find("favicon.ico") != std::string::npos) continue;
            const QJsonObject o =
                QJsonDocument::fromJson(QByteArray::fromStdString(testsupport::read_file(file))).object();
            Record r{o["path"].toString().toStdString(), {}};
            const QJsonObject fields = o["fields"].toObject();
            for (auto i = fields.begin(); i != fields.end(); ++i)
                r.second[i.key().toStdString()] = i.value().toString().toStdString();
            out.push_back(r);
        }
    }
    std::optional<Record> record_of(const std::string& path) const {
        for (const Record& r : records())
            if (r.first == path) return r;
        return std::nullopt;
    }
    bool site_asked_for(const std::string& path) const {
        return wait_until([&] { return record_of(path).has_value(); });
    }

    static QVariant script(QWebEnginePage* page, const QString& code) {
        std::optional<QVariant> result;
        page->runJavaScript(code, [&](const QVariant& v) { result = v; });
        wait_until([&] { return result.has_value(); });
        return result.value_or(QVariant());
    }

    void set_site(bool found, const std::string& slip, const std::string& key) {
        QJsonObject o{{"found", found}, {"slip", QString::fromStdString(slip)}, {"key", QString::fromStdString(key)}};
        testsupport::write_file(site_dir / "site.json.part", QJsonDocument(o).toJson().toStdString());
        fs::rename(site_dir / "site.json.part", site_dir / "site.json");
    }

    static std::string path_of(Relay_Page page) { return Relay_Page_Address(page).substr(Relay_Base_Address().size()); }

    std::optional<testsupport::BackgroundProcess> web;
    std::vector<int> done;
};

// The whole inquiry: automatic login, the user on the random-number page,
// the search by relay slip number, the details, and the write-back into the
// correction screen and the read-only view.
TEST_F(Browser, AnInquiryLogsInSearchesAndWritesTheNumbersBack) {
    auto& ment = *new Slip_Stand_In("B_Slip_Ment", 10010015);
    auto& view = *new Slip_Stand_In("B_Slip_Brows_JFTD", 10010015);
    Browser_Rec.Order_No = 10010015;
    Browser_Rec.Relay_Order_No = "01234100000123";
    i_Browser* b = open_browser();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->WaitF->isVisible());

    ASSERT_TRUE(page_done(Relay_Page::Random_Number));
    const auto login = record_of(path_of(Relay_Page::Random_Number));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->second.at("userId"), User_Id) << "sent as typed, quotes and all";
    EXPECT_EQ(login->second.at("Password"), Password);
    EXPECT_FALSE(b->WaitF->isVisible());
    EXPECT_TRUE(b->ESP->isVisible());
    EXPECT_TRUE(b->L_ESP->isVisible());
    // A picture of the window on the random-number page, for a person to look at.
    const fs::path shots = fs::path(ORVANE_BIN_DIR).parent_path() / "test-output";
    fs::create_directories(shots);
    EXPECT_TRUE(b->grab().save(QString::fromStdString((shots / "relay_i_browser.png").string())));

    // The user answers the challenge.
    script(b->WebBrowser1->page(),
           "var f=document.forms['auth_login_aut1010001LoginActionForm'];f.elements['randomNum'].value='27';"
           "f.submit();");
    ASSERT_TRUE(page_done(Relay_Page::Details));
    const auto search = record_of(path_of(Relay_Page::Result));
    ASSERT_TRUE(search);
    const std::map<std::string, std::string> by_slip{{"memberCd", "01234"},
                                                     {"orderSlipNumMiddle", "10"},
                                                     {"orderSlipNumBottomFrom", "000123"},
                                                     {"orderSlipNumBottomTo", "000123"},
                                                     {"orderNum", ""}};
    EXPECT_EQ(search->second, by_slip) << "the eighth character is not used";
    EXPECT_EQ(record_of(path_of(Relay_Page::Details))->second.at("orderSlipNo"), "01234100000123");
    EXPECT_FALSE(b->ESP->isVisible());
    for (Slip_Stand_In* slip : {&ment, &view}) {
        SCOPED_TRACE(slip->name());
        EXPECT_EQ(slip->In_Cdno->Text(), "01234-10-0000123");
        EXPECT_EQ(slip->In_Kaiji->Text(), "4321");
    }
    b->unload();
}

// Pages loaded by the user: the search by the shop's slip number alone
// (the read-only view has no relay slip number), nothing found, another
// shop's order, a key that is no number, the member search.
TEST_F(Browser, PagesTheUserOpensFollowTheirRules) {
    System_Rec.JFTDurl = Relay_Base_Address() + "/start.html";
    auto& ment = *new Slip_Stand_In("B_Slip_Ment", 10010015);
    Browser_Rec.Order_No = 10010015;
    i_Browser* b = open_browser();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(site_asked_for("/start.html"));
    ASSERT_TRUE(page_done(Relay_Page::None));
    EXPECT_TRUE(b->WaitF->isVisible()) << "another start page keeps the waiting text";

    auto visit = [&](Relay_Page page, Relay_Page until) {
        done.clear();
        b->WebBrowser1->load(QUrl(QString::fromStdString(Relay_Page_Address(page))));
        return page_done(until);
    };
    ASSERT_TRUE(visit(Relay_Page::Search, Relay_Page::Details));
    EXPECT_EQ(record_of(path_of(Relay_Page::Result))->second.at("orderNum"), "10010015");
    EXPECT_EQ(record_of(path_of(Relay_Page::Result))->second.at("memberCd"), "");
    EXPECT_EQ(record_of(path_of(Relay_Page::Details))->second.at("orderSlipNo"), "");
    EXPECT_EQ(ment.In_Cdno->Text(), "01234-10-0000123");

    struct Case {
        const char* what;
        const char* slip;
        const char* key;
    };
    const Case refused[] = {{"another shop's order", "99999-10-0000777", "1111"},
                            {"a key that is no number", "01234-10-0000888", "12a4"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        set_site(true, c.slip, c.key);
        ASSERT_TRUE(visit(Relay_Page::Details, Relay_Page::Details));
        EXPECT_EQ(ment.In_Cdno->Text(), "01234-10-0000123");
        EXPECT_EQ(ment.In_Kaiji->Text(), "4321");
    }

    set_site(false, "", "");
    const std::size_t before = records().size();
    ASSERT_TRUE(visit(Relay_Page::Search, Relay_Page::Result));
    EXPECT_EQ(records().size(), before + 2) << "the search and its result; no details asked for";

    // The member search submits itself; its list is a page of no action.
    ASSERT_TRUE(visit(Relay_Page::Member_Search, Relay_Page::None));
    ASSERT_TRUE(site_asked_for("/sys/imc/service/imc2010001MemberSearchList/search/"));
    const auto members = record_of("/sys/imc/service/imc2010001MemberSearchList/search/");
    EXPECT_EQ(members->second.at("memberCdFrom"), "00000");
    EXPECT_EQ(members->second.at("memberCdTo"), "99999");

    // Without an order number there is nothing to search for.
    Browser_Rec.Order_No = 0;
    const std::size_t now = records().size();
    ASSERT_TRUE(visit(Relay_Page::Search, Relay_Page::Search));
    EXPECT_EQ(records().size(), now + 1);
    b->unload();
}

TEST_F(Browser, WithoutAPasswordTheLoginIsOnlyFilled) {
    System_Rec.JPass.clear();
    i_Browser* b = open_browser();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(page_done(Relay_Page::Login));
    EXPECT_EQ(
        script(b->WebBrowser1->page(), "document.forms['Form'].elements['userId'].value").toString().toStdString(),
        User_Id);
    EXPECT_EQ(b->WebBrowser1->url().path().toStdString(), "/login.html");
    EXPECT_FALSE(record_of(path_of(Relay_Page::Random_Number)));

    // Opening again brings the same window forward.
    i_Browser_Show();
    EXPECT_EQ(pf::Screen::find_screen("i_Browser"), b);
    // Only B3 closes it.
    EXPECT_FALSE(b->unload(pf::UnloadMode::ControlMenu));
    b->B3->click();
    EXPECT_EQ(pf::Screen::find_screen("i_Browser"), nullptr);

    System_Rec.JFTDurl = "  ";
    i_Browser_Show();
    EXPECT_EQ(pf::Screen::find_screen("i_Browser"), nullptr) << "no start page, no window";
}

// A site presents its own certificate alone, signed by an authority: with
// that authority named as the site's, the browser trusts it as the upload
// does (its chain is checked, not only whether a certificate it was shown
// is one of the file's).
TEST_F(Browser, ASiteCertificateSignedByTheNamedAuthorityIsTrusted) {
    const testsupport::TlsCertificate root = testsupport::make_authority(site_dir.path(), "root");
    start_web_site(testsupport::make_signed_certificate(site_dir.path(), Site_Host, root, "signed"), root.certificate);
    const fs::path log = site_dir / "Orvane.log";
    ASSERT_TRUE(platform::log::open(log));
    i_Browser* b = open_browser();
    ASSERT_NE(b, nullptr);
    const auto loaded = [&] { return std::count(done.begin(), done.end(), static_cast<int>(Relay_Page::Login)) > 0; };
    wait_until([&] { return loaded() || testsupport::read_file(log).find("certificate") != std::string::npos; });
    platform::log::close();
    EXPECT_TRUE(loaded()) << testsupport::read_file(log);
    b->unload();
}

// Pages opened in new windows load in pop-ups of the program's own, each a
// window of its own; a pop-up takes a left edge and a width, keeps to the
// top of the screen, opens further pop-ups and closes when its page asks.
TEST_F(Browser, NewWindowsOpenInPopUps) {
    System_Rec.JFTDurl = Relay_Base_Address() + "/opener.html";
    i_Browser* b = open_browser();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(site_asked_for("/opener.html"));
    ASSERT_TRUE(page_done(Relay_Page::None));
    auto popups = [] {
        std::vector<iSubBrowser*> out;
        for (pf::Screen* s : pf::Screen::loaded_screens())
            if (auto* p = qobject_cast<iSubBrowser*>(s)) out.push_back(p);
        return out;
    };
    script(b->WebBrowser1->page(), "document.getElementById('one').click();");
    script(b->WebBrowser1->page(), "document.getElementById('two').click();");
    ASSERT_TRUE(wait_until([&] { return popups().size() == 2; }));
    ASSERT_TRUE(site_asked_for("/popup.html?n=2"));
    std::vector<iSubBrowser*> two = popups();
    iSubBrowser* first = two[0];
    ASSERT_TRUE(wait_until([&] { return script(first->page(), "typeof place").toString() == "function"; }));
    EXPECT_EQ(first->width(), 600) << "the width the opener asked for";
    EXPECT_EQ(first->windowTitle(), " オルバ ブラウザ (ダイアログ)");
    EXPECT_EQ(first->y(), 0);

    first->Geometry_Request(QRect(100, 50, 600, 400));
    EXPECT_EQ(first->x(), 100);
    EXPECT_EQ(first->y(), 0) << "the top edge is not taken";
    EXPECT_EQ(first->width(), 600);
    EXPECT_EQ(first->WebBrowser1->geometry(), first->rect());
    const int height = first->height();
    script(first->page(), "place();");
    // The page moves the window to 100, 50 and makes it 640 wide and 480 high.
    ASSERT_TRUE(wait_until([&] { return first->width() == 640; }));
    EXPECT_EQ(first->x(), 100);
    EXPECT_EQ(first->y(), 0);
    EXPECT_EQ(first->height(), height) << "nor the height";

    // A pop-up's own new window is one more pop-up.
    script(first->page(), "again();");
    ASSERT_TRUE(wait_until([&] { return popups().size() == 3; }));

    // The page closes its window: that pop-up alone goes.
    script(first->page(), "window.close();");
    ASSERT_TRUE(wait_until([&] { return popups().size() == 2; }));
    for (iSubBrowser* p : popups()) EXPECT_NE(p, first);
    for (iSubBrowser* p : popups()) p->unload();
    b->unload();
}

// The write-back on its own: what is taken and where it goes.
TEST_F(Browser, WriteBackTakesOnlyTheShopsOwnNumbersWithANumericKey) {
    auto& ment = *new Slip_Stand_In("B_Slip_Ment", 10010015);
    struct Case {
        const char* cdno;
        const char* kaiji;
        bool taken;
    };
    const Case cases[] = {{"01234-10-0000123", "4321", true},  {"", "4321", false},
                          {"99999-10-0000123", "4321", false}, {"01234-10-0000123", "", false},
                          {"01234-10-0000123", "43.1", false}, {"01234-10-0000123", " 12 ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cdno) + "|" + c.kaiji);
        EXPECT_EQ(Cdno_Acceptable(c.cdno, c.kaiji), c.taken);
    }
    // A correction screen without its relay detail shown is left alone.
    ment.J_Meisai->hide();
    Cdno_Update(10010015, "01234-10-0000999", "1234");
    EXPECT_EQ(ment.In_Cdno->Text(), "");
    ment.J_Meisai->show();
    Cdno_Update(10010015, "01234-10-0000999", "1234");
    EXPECT_EQ(ment.In_Cdno->Text(), "01234-10-0000999");
}

// The inquiry was made for one slip; a screen opened on another slip
// while the site was asked does not take that slip's numbers.
TEST_F(Browser, WriteBackGoesOnlyIntoTheScreensOfTheSlipAskedFor) {
    auto& ment = *new Slip_Stand_In("B_Slip_Ment", 10010015);
    auto& view = *new Slip_Stand_In("B_Slip_Brows_JFTD", 10010016);
    Cdno_Update(10010015, "01234-10-0000123", "4321");
    EXPECT_EQ(ment.In_Cdno->Text(), "01234-10-0000123");
    EXPECT_EQ(view.In_Cdno->Text(), "");
    EXPECT_EQ(view.In_Kaiji->Text(), "");
    Cdno_Update(0, "01234-10-0000124", "4322");
    EXPECT_EQ(ment.In_Cdno->Text(), "01234-10-0000123") << "no inquiry, no slip";
}

}  // namespace
}  // namespace relay_test

// The browser engine tears its threads down at exit in an order that can
// corrupt the heap while the never-destroyed application object still holds
// them; the tests' results are final once they have run, so the process ends
// there without running exit-time destructors.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(nullptr);
    std::_Exit(result);
}
