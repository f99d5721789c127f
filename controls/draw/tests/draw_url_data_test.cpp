// The URL data of a page against real servers on loopback: an HTTP server
// (Python's http.server) sending bodies whole, in small pieces, without a
// length or not at all, a pyftpdlib server with and without a user, and a
// local file. Each object's content lands in the page written to the
// document; a URL that fails leaves its object as it was; every URL is
// cleared after the page, and the downloaded files go with the call.
#include <filesystem>
#include <optional>

#include "controls/draw/plugin_host.h"
#include "controls/draw/tests/draw_test_support.h"
#include "engine/document/page/document_page.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/model/symbols/fv_barcode.h"
#include "platform/automation/safe_array.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "testsupport/background_process.h"

namespace fv::testing {
namespace {

namespace fs = std::filesystem;
using testsupport::BackgroundProcess;

class DrawUrlDataTest : public DrawControlTest {
protected:
    void SetUp() override {
        DrawControlTest::SetUp();
        host_->put("FormPath", pa::Variant(fs::path(FixtureFormPath()).parent_path().string()));
        host_->put("WorkPath", pa::Variant(work_.path().string()));
        fs::create_directories(root_);
        testsupport::write_file(root_ / "number.txt", "4711");
        // Text ends at the first zero byte.
        testsupport::write_file(root_ / "customer.txt",
                                platform::text::to_cp932("山田花子") + std::string("\0junk", 5));
        testsupport::write_file(root_ / "remark.txt", platform::text::to_cp932("午前中\r\n玄関先"));
        testsupport::write_file(root_ / "items.csv", platform::text::to_cp932("ばら,1200\r\nゆり,800"));
        testsupport::write_file(root_ / "code.txt", "4912345678904");
        photo_ = std::string("BM") + std::string(80, '\x40');
        testsupport::write_file(root_ / "photo.bmp", photo_);
        http_port_ =
            Start(http_, fs::path(ORVANE_SOURCE_DIR) / "platform/net/tests/download_peer.py", {root_.string()}, "http");
        ftp_port_ = Start(ftp_, fs::path(ORVANE_SOURCE_DIR) / "platform/net/tests/ftp_peer.py",
                          {root_.string(), "--anonymous"}, "ftp");
    }
    void TearDown() override {
        testsupport::write_file(dir_.path() / "http" / "stop", "");
        if (http_) {
            EXPECT_EQ(http_->wait_exit(), 0);
        }
    }
    int Start(std::optional<BackgroundProcess>& peer, const fs::path& script, std::vector<std::string> args,
              const std::string& name) {
        const fs::path folder = dir_.path() / name;
        fs::create_directories(folder);
        args.insert(args.begin(), folder.string());
        peer.emplace(testsupport::python_command(script, args), folder / "peer.log");
        EXPECT_TRUE(testsupport::wait_for([&] { return fs::exists(folder / "port") || peer->ended(); }));
        return std::stoi(testsupport::read_file(folder / "port"));
    }
    std::string Http(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(http_port_) + path; }
    std::string Ftp(const std::string& user, const std::string& path) const {
        return "ftp://" + user + "127.0.0.1:" + std::to_string(ftp_port_) + path;
    }
    std::size_t HttpRequests() const {
        std::size_t n = 0;
        for (const auto& entry : fs::directory_iterator(dir_.path() / "http"))
            n += entry.path().filename().string().rfind("request-", 0) == 0;
        return n;
    }
    std::size_t WorkFiles() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(work_.path()), fs::directory_iterator()));
    }

    testsupport::ScopedEnv no_proxy_{"http_proxy", std::nullopt};
    testsupport::ScopedEnv no_proxy_ftp_{"ftp_proxy", std::nullopt};
    testsupport::ScopedEnv no_all_proxy_{"ALL_PROXY", std::nullopt};
    testsupport::TempDir work_{"fvdraw-work"};
    fs::path root_ = dir_.path() / "served";
    std::string photo_;
    std::optional<BackgroundProcess> http_, ftp_;
    int http_port_ = 0, ftp_port_ = 0;
};

TEST_F(DrawUrlDataTest, EachObjectTakesItsDownloadForThisPageOnly) {
    ASSERT_EQ(Result("StartDocument", {pa::Variant("urls.cid"), pa::Variant("x")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    Object(*form, "配送コード")->put("Text", pa::Variant("12345678"));
    const std::vector<std::pair<std::string, std::string>> urls{
        {"伝票番号", Http("/file/number.txt")},
        {"お客様", Http("/trickle/customer.txt")},
        {"備考", Ftp("update:secret@", "/remark.txt")},
        {"明細", Ftp("", "/items.csv")},
        {"写真", "file://" + (root_ / "photo.bmp").string()},
        {"商品コード", Http("/nolength/code.txt")},
        // An error page is no data: the barcode keeps what the host set.
        {"配送コード", Http("/file/none.txt")},
    };
    for (const auto& [name, url] : urls) Object(*form, name)->put("URL", pa::Variant(url));
    const std::size_t work_files = WorkFiles();
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    // Every URL is cleared, and the downloads are gone with the call.
    for (const auto& [name, url] : urls) EXPECT_EQ(Object(*form, name)->get("URL").to_string(), "") << name;
    EXPECT_EQ(WorkFiles(), work_files);
    EXPECT_EQ(HttpRequests(), 4u);
    // The next page loads nothing.
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    EXPECT_EQ(HttpRequests(), 4u);
    ASSERT_EQ(Result("EndDocument"), 0);

    CTempFileList temp_files;
    CDocumentFile read;
    read.SetTempFileList(&temp_files);
    ASSERT_EQ(read.Open((dir_.path() / "urls.cid").string()), 1);
    ASSERT_EQ(read.GetPageCount(), 2);
    CDocumentPage first(&temp_files), second(&temp_files);
    read.ReadPage(first, 1);
    read.ReadPage(second, 2);
    first.ApplyValues();
    second.ApplyValues();
    const FvFedObject& page = *first.PageForm;
    EXPECT_EQ(ObjectNamed<FvData>(page, "伝票番号").Value, "4711");
    EXPECT_EQ(ObjectNamed<FvData>(page, "お客様").Value, "山田花子");
    EXPECT_EQ(ObjectNamed<FvTextField>(page, "備考").Value, "午前中\r\n玄関先");
    const auto& list = ObjectNamed<FvList>(page, "明細");
    EXPECT_EQ(list.GetCell(0, 0)->Value, "ばら");
    EXPECT_EQ(list.GetCell(1, 0)->Value, "1200");
    EXPECT_EQ(list.GetCell(0, 1)->Value, "ゆり");
    EXPECT_EQ(list.GetCell(1, 1)->Value, "800");
    EXPECT_EQ(ObjectNamed<FvBarcode>(page, "商品コード").Data, "4912345678904");
    EXPECT_EQ(ObjectNamed<FvBarcode>(page, "配送コード").Data, "12345678");
    // The picture travels in the document with its bytes, on its page only.
    const std::string& picture = ObjectNamed<FvImageField>(page, "写真").FileName;
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(testsupport::read_file(picture), photo_);
    const std::string& later = ObjectNamed<FvImageField>(*second.PageForm, "写真").FileName;
    EXPECT_TRUE(later.empty() || testsupport::read_file(later).empty());
}

// A QR symbol takes the downloaded bytes as its data, or the downloaded
// file when its data type says the data name a file. The control finds
// its QR module on the library path the tests are run with.
TEST_F(DrawUrlDataTest, AQrSymbolTakesTheBytesOrTheFile) {
    testsupport::write_file(root_ / "qr.bin", std::string("QR\0\xFF data", 9));
    ASSERT_EQ(Result("StartDocument", {pa::Variant("qr.cid"), pa::Variant("x")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    auto qr = Object(*form, "QR1");
    auto params = qr->get("FvQR").to_dispatch();
    params->put("DataType", pa::Variant(0));
    qr->put("URL", pa::Variant(Http("/file/qr.bin")));
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    const pa::Variant bytes = params->get("Data");
    ASSERT_TRUE(bytes.array() != nullptr);
    EXPECT_EQ(std::string(bytes.array()->bytes().begin(), bytes.array()->bytes().end()),
              std::string("QR\0\xFF data", 9));

    params->put("DataType", pa::Variant(1));
    qr->put("URL", pa::Variant(Ftp("", "/qr.bin")));
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    // The symbol reads the named file while it exists: the data are its
    // content from then on, though the download is gone with its page.
    EXPECT_EQ(params->get("DataType").to_i4(), 0);
    EXPECT_EQ(platform::text::to_cp932(params->get("Data").to_string()), std::string("QR\0\xFF data", 9));
    EXPECT_EQ(Result("EndDocument"), 0);
}

TEST_F(DrawUrlDataTest, APluginThatTakesUrlsGetsThemUnlessTheyAreToBeEmbedded) {
    platform::registry::set_dword(COutputPluginHost::kPluginKey, "URL", 2);
    platform::registry::set_string(COutputPluginHost::kPluginPathKey, "URL",
                                   std::string(FVTEST_PLUGIN_DIR) + "/libfvtest_plugin_urls.so");
    ASSERT_EQ(Result("StartOption", {pa::Variant(2), pa::Variant("urls.rec")}), 0);
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    auto number = Object(*form, "伝票番号");
    number->put("URL", pa::Variant(Http("/file/number.txt")));
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    EXPECT_EQ(number->get("URL").to_string(), Http("/file/number.txt"));
    EXPECT_EQ(HttpRequests(), 0u);

    host_->put("URLEmbedXML", pa::Variant(true));
    EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    EXPECT_EQ(number->get("URL").to_string(), "");
    EXPECT_EQ(number->get("Text").to_string(), "4711");
    EXPECT_EQ(HttpRequests(), 1u);
    EXPECT_EQ(Result("EndOption"), 0);
}

}  // namespace
}  // namespace fv::testing
