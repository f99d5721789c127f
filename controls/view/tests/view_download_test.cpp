// Documents opened by URL: the viewer downloads them from real servers on
// loopback (the HTTP/HTTPS peer and the FTP peer of platform/net's tests)
// and reports each end with DownLoaded: a document, an error status, a
// body that is no document, no length, a certificate of the test's own,
// FTP with a user, anonymous and an empty file, a name under a URL in
// DocumentPath, a second URL before the first arrived, and events frozen by
// the host. The URL readers are checked case by case.
#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>

#include "controls/printers/fv_core_module.h"
#include "controls/view/document_downloader.h"
#include "controls/view/fol_view_enums.h"
#include "controls/view/tests/view_test_support.h"
#include "controls/view/view_frame.h"
#include "controls/view/x_document.h"
#include "platform/automation/dispatch_binding.h"
#include "platform/forms/dialog_script.h"
#include "testsupport/background_process.h"
#include "testsupport/tls_certificate.h"

namespace fv::testing {
namespace {

namespace fs = std::filesystem;
using testsupport::BackgroundProcess;

TEST(DownloadUrl, NamesAreResolvedAgainstTheDocumentPath) {
    const struct {
        std::string path, name;
        bool download;
        std::string url;
    } cases[] = {
        {"", "http://example.test/docs/a.cid", true, "http://example.test/docs/a.cid"},
        {"", "HTTPS://example.test:8443/a.cid", true, "HTTPS://example.test:8443/a.cid"},
        {"", "ftp://user:pass@example.test/a.cid", true, "ftp://user:pass@example.test/a.cid"},
        {"http://example.test/docs", "a.cid", true, "http://example.test/docs/a.cid"},
        {"http://example.test/docs/", "sub/a.cid", true, "http://example.test/docs/sub/a.cid"},
        // A full path is a local file, whatever DocumentPath says.
        {"http://example.test/docs", "/data/a.cid", false, ""},
        {"/data", "a.cid", false, ""},
        {"", "file:///data/a.cid", false, ""},
        {"", "gopher://example.test/a", false, ""},
        {"", "http://", false, ""},
        {"", "http://exa mple/a", false, ""},
        {"", "http://example.test:80x/a", false, ""},
    };
    for (const auto& c : cases) {
        std::string url = "left over";
        EXPECT_EQ(CDocumentDownloader::ResolveLocation(url, c.path, c.name), c.download) << c.path << " + " << c.name;
        EXPECT_EQ(url, c.url);
    }
}

// Every FTP URL brings its own user and password: none leaves both empty
// (anonymous), whatever an earlier URL gave.
TEST(DownloadUrl, EveryFtpUrlBringsItsOwnUser) {
    CUrlDownloader downloader;
    const struct {
        std::string url;
        int result;
        std::string host, path, user, password;
    } cases[] = {
        {"ftp://shop:secret@ftp.example.test/docs/a.cid", 0, "ftp.example.test", "/docs/a.cid", "shop", "secret"},
        {"ftp://ftp.example.test/a.cid", 0, "ftp.example.test", "/a.cid", "", ""},
        {"ftp://:mail@ftp.example.test:2121/a.cid", 0, "ftp.example.test:2121", "/a.cid", "anonymous", "mail"},
        {"ftp://shop@ftp.example.test", 0, "ftp.example.test", "", "shop", ""},
        {"ftp://a:b@c@ftp.example.test/x", 0, "ftp.example.test", "/x", "a", "b@c"},
        {"ftp://ftp.example.test/*.cid", -3, "", "", "", ""},
        {"ftp:ftp.example.test/a.cid", -2, "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string host, path;
        ASSERT_EQ(downloader.ParseFtpUrl(c.url, host, path), c.result);
        EXPECT_EQ(downloader.User, c.user);
        EXPECT_EQ(downloader.Password, c.password);
        if (c.result != 0) continue;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(path, c.path);
    }
}

// The control's DownLoaded and ReadyStateChange events.
class DownloadSink : public pa::Dispatch {
public:
    std::vector<std::int32_t> downloads;
    std::vector<std::int32_t> ready_states;
    void DownLoaded(std::int32_t status) { downloads.push_back(status); }
    void ReadyStateChange(std::int32_t state) { ready_states.push_back(state); }
    const pa::DispatchTable& dispatch_table() const override {
        static const pa::DispatchTable table = pa::TableBuilder<DownloadSink>()
                                                   .method(2, "DownLoaded", &DownloadSink::DownLoaded)
                                                   .method(-609, "ReadyStateChange", &DownloadSink::ReadyStateChange)
                                                   .build();
        return table;
    }
};

constexpr int kPages = 3;
testsupport::TempDir* served = nullptr;

class ViewDownloadTest : public ViewTest {
protected:
    static void SetUpTestSuite() {
        App();
        testsupport::ScopedRegistry registry;
        ASSERT_EQ(fvcore::RegisterFvCore(), pa::S_OK);
        served = new testsupport::TempDir("fvview-served");
        WriteDocument(served->path(), "doc.cid", Pages(kPages));
        testsupport::write_file(served->path() / "note.txt", "no document\r\n");
        testsupport::write_file(served->path() / "empty.cid", "");
    }
    static void TearDownTestSuite() { delete served; }

    void SetUp() override {
        ViewTest::SetUp();
        sink_ = pa::make_ref<DownloadSink>();
        Control().Advise(sink_);
        ShowWindow();
        host_->put("WorkPath", pa::Variant(work_.path().string()));
        Control().Frame()->OnFrameTimer();  // the first ready state
        sink_->ready_states.clear();
    }
    void TearDown() override {
        CDownloadGate::Instance().Open();
        ViewTest::TearDown();
        for (const auto& file : stop_files_) testsupport::write_file(file, "");
        peers_.clear();
    }

    // A peer serving the fixture folder: its port. The HTTP peers end when
    // told to, the FTP peers with the test.
    int Start(const std::string& script, std::vector<std::string> args, const std::string& name) {
        const fs::path folder = peer_dir_ / name;
        fs::create_directories(folder);
        args.insert(args.begin(), folder.string());
        peers_.push_back(std::make_unique<BackgroundProcess>(
            testsupport::python_command(fs::path(ORVANE_SOURCE_DIR) / "platform/net/tests" / script, args),
            folder / "peer.log"));
        EXPECT_TRUE(testsupport::wait_for([&] { return fs::exists(folder / "port") || peers_.back()->ended(); }));
        if (script == "download_peer.py") stop_files_.push_back(folder / "stop");
        return std::stoi(testsupport::read_file(folder / "port"));
    }
    std::string Http() {
        if (http_ == 0) http_ = Start("download_peer.py", {served->path().string()}, "http");
        return "http://127.0.0.1:" + std::to_string(http_);
    }

    // Opens the URL and lets the frame's timer run until the download
    // reported its end: its DownLoaded status.
    std::int32_t Download(const std::string& name) {
        const std::size_t before = sink_->downloads.size();
        EXPECT_EQ(Result("OpenDocument", {pa::Variant(name)}), 0);
        return AwaitEnd(before);
    }
    std::int32_t AwaitEnd(std::size_t before) {
        // A document that does not open says so in a message box.
        platform::forms::DialogScript script;
        script.answer(platform::forms::MsgResult::Ok);
        const bool ended = testsupport::wait_for([&] {
            Control().Frame()->OnFrameTimer();
            QApplication::processEvents();
            if (Control().Document().State() == CXDocument::kDownloading)
                states_seen_.push_back(Control().Frame()->PaneText(0).toStdString());
            return sink_->downloads.size() > before;
        });
        EXPECT_TRUE(ended);
        return ended ? sink_->downloads.back() : -1;
    }
    std::int32_t OpenPages() {
        const auto document = host_->get("Document").to_dispatch();
        return document ? document->get("AllPages").to_i4() : 0;
    }
    void Close() { Result("CloseDocument"); }

    testsupport::ScopedEnv no_proxy_{"http_proxy", std::nullopt};
    testsupport::ScopedEnv no_proxy_s_{"https_proxy", std::nullopt};
    testsupport::ScopedEnv no_proxy_ftp_{"ftp_proxy", std::nullopt};
    testsupport::ScopedEnv no_all_proxy_{"ALL_PROXY", std::nullopt};
    testsupport::TempDir peer_dir_{"fvview-peers"};
    testsupport::TempDir work_{"fvview-work"};
    pa::Ref<DownloadSink> sink_;
    std::vector<std::unique_ptr<BackgroundProcess>> peers_;
    std::vector<fs::path> stop_files_;
    std::vector<std::string> states_seen_;
    int http_ = 0;
};

// Over HTTP: a document with its length arrives and opens (progress in per
// cent shown while it comes), the Accept header goes with the request, a
// body without a length arrives whole (its progress stays at 0 %), an
// error status and a body that is no document each say so.
TEST_F(ViewDownloadTest, HttpDownloadsReportEveryEnd) {
    const std::string base = Http();
    const std::string url = base + "/trickle/doc.cid";
    EXPECT_EQ(Download(url), folDownLoadNoError);
    EXPECT_EQ(OpenPages(), kPages);
    EXPECT_EQ(host_->get("Page").to_i4(), 1);
    EXPECT_EQ(host_->get("DocumentFileName").to_string(), url);
    EXPECT_EQ(Control().GetDocumentTitle(), "doc.cid");
    // The control was ready before; the download changes nothing there.
    EXPECT_TRUE(sink_->ready_states.empty());
    EXPECT_EQ(testsupport::read_file(peer_dir_ / "http" / "accept-0"), "application/x-fvviwer, */*");
    const bool percent_shown = std::any_of(states_seen_.begin(), states_seen_.end(), [](const std::string& s) {
        return s.rfind("ダウンロード中 ", 0) == 0 && s != "ダウンロード中 0%";
    });
    EXPECT_TRUE(percent_shown);
    // The work file is the open document until the next download (beside
    // the mark its list holds in the folder).
    const std::vector<std::string> files = work_.listing();
    EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.ends_with(".TMP"); }), 1)
        << ::testing::PrintToString(files);

    Close();
    states_seen_.clear();
    EXPECT_EQ(Download(base + "/nolength/doc.cid"), folDownLoadNoError);
    EXPECT_EQ(OpenPages(), kPages);
    for (const std::string& state : states_seen_) EXPECT_EQ(state, "ダウンロード中 0%");

    Close();
    EXPECT_EQ(Download(base + "/file/missing.cid"), folDownLoadReadError);
    EXPECT_EQ(Control().Document().State(), CXDocument::kError);
    EXPECT_EQ(host_->get("DocumentFileName").to_string(), "");
    EXPECT_EQ(Control().Frame()->PaneText(0), "オープンエラー");
    EXPECT_EQ(Download(base + "/file/note.txt"), folDownLoadInvalidFile);
    EXPECT_EQ(host_->get("Document").to_dispatch(), nullptr);
}

// A relative name under a DocumentPath that is the URL of a folder.
TEST_F(ViewDownloadTest, ANameUnderAUrlInTheDocumentPathIsDownloaded) {
    host_->put("DocumentPath", pa::Variant(Http() + "/file"));
    EXPECT_EQ(Download("doc.cid"), folDownLoadNoError);
    EXPECT_EQ(testsupport::read_file(peer_dir_ / "http" / "request-0"), "/file/doc.cid");
    EXPECT_EQ(OpenPages(), kPages);
    // A full path is opened where it is.
    Close();
    EXPECT_EQ(Result("OpenDocument", {pa::Variant((served->path() / "doc.cid").string())}), 0);
    EXPECT_EQ(OpenPages(), kPages);
    EXPECT_FALSE(fs::exists(peer_dir_ / "http" / "request-1"));
}

// HTTPS trusts the certificate authorities it is given: a server with a
// certificate the test made is reached through them, and refused without.
TEST_F(ViewDownloadTest, HttpsChecksTheServersCertificate) {
    const auto cert = testsupport::make_self_signed_certificate(peer_dir_.path(), "localhost");
    const int port =
        Start("download_peer.py", {served->path().string(), cert.certificate.string(), cert.key.string()}, "https");
    const std::string url = "https://localhost:" + std::to_string(port) + "/file/doc.cid";
    EXPECT_EQ(Download(url), folDownLoadReadError);
    Control().Document().Downloader().TrustedAuthorities = cert.certificate.string();
    EXPECT_EQ(Download(url), folDownLoadNoError);
    EXPECT_EQ(OpenPages(), kPages);
}

// FTP with the URL's user, anonymous without one, anonymous with only a
// password; a user is never carried over to a URL that names none; an
// empty file is no document.
TEST_F(ViewDownloadTest, FtpUsesTheUserOfEachUrl) {
    const std::string users = "127.0.0.1:" + std::to_string(Start("ftp_peer.py", {served->path().string()}, "ftp"));
    const std::string open =
        "127.0.0.1:" + std::to_string(Start("ftp_peer.py", {served->path().string(), "--anonymous"}, "anonymous"));
    EXPECT_EQ(Download("ftp://update:secret@" + users + "/doc.cid"), folDownLoadNoError);
    EXPECT_EQ(OpenPages(), kPages);
    Close();
    // The server takes no anonymous user.
    EXPECT_EQ(Download("ftp://" + users + "/doc.cid"), folDownLoadReadError);
    EXPECT_EQ(Download("ftp://update:wrong@" + users + "/doc.cid"), folDownLoadReadError);
    EXPECT_EQ(Download("ftp://" + open + "/doc.cid"), folDownLoadNoError);
    Close();
    EXPECT_EQ(Download("ftp://:shop@example.test@" + open + "/doc.cid"), folDownLoadNoError);
    Close();
    EXPECT_EQ(Download("ftp://" + open + "/empty.cid"), folDownLoadReadError);
    EXPECT_EQ(Download("ftp://" + open + "/none.cid"), folDownLoadReadError);
}

// A second URL while the first is still coming: the first is abandoned
// (its thread ends, it reports nothing) and only the second's end is told.
TEST_F(ViewDownloadTest, ASecondUrlReplacesTheFirst) {
    const std::string base = Http();
    EXPECT_EQ(Result("OpenDocument", {pa::Variant(base + "/silent/doc.cid")}), 0);
    EXPECT_EQ(Control().Document().State(), CXDocument::kDownloading);
    EXPECT_TRUE(testsupport::wait_for(
        [&] { return Control().Document().Downloader().GetStatus() == CDocumentDownloader::kRunning; }));
    EXPECT_EQ(Download(base + "/file/doc.cid"), folDownLoadNoError);
    EXPECT_EQ(sink_->downloads, std::vector<std::int32_t>{folDownLoadNoError});
    EXPECT_EQ(host_->get("DocumentFileName").to_string(), base + "/file/doc.cid");
    // Closing a document whose download runs ends the download too.
    Close();
    EXPECT_EQ(Result("OpenDocument", {pa::Variant(base + "/silent/doc.cid")}), 0);
    host_->put("DocumentFileName", pa::Variant((served->path() / "doc.cid").string()));
    EXPECT_EQ(OpenPages(), kPages);
    for (int tick = 0; tick < 5; ++tick) Control().Frame()->OnFrameTimer();
    EXPECT_EQ(sink_->downloads.size(), 1u);
}

// While the host has frozen events no download goes on and nothing is
// told; unfrozen, the download ends and DownLoaded fires.
TEST_F(ViewDownloadTest, FrozenEventsHoldTheDownloadBack) {
    const std::string url = Http() + "/file/doc.cid";
    Control().FreezeEvents(true);
    EXPECT_EQ(Result("OpenDocument", {pa::Variant(url)}), 0);
    for (int tick = 0; tick < 20; ++tick) {
        Control().Frame()->OnFrameTimer();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(sink_->downloads.empty());
    EXPECT_EQ(Control().Document().State(), CXDocument::kDownloading);
    Control().FreezeEvents(false);
    EXPECT_EQ(AwaitEnd(0), folDownLoadNoError);
    EXPECT_EQ(OpenPages(), kPages);
}

}  // namespace
}  // namespace fv::testing
