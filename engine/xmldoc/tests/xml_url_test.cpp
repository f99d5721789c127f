// URL data against a real HTTP server on loopback (the network layer's test
// peer, Python's http.server) and local files: a page's form fetched from
// its URL, every kind of object updated from a URL and defined with one,
// list data spread over cells, values fetched for a form that a later page
// uses again, URLs that fail, and declarations and includes that name URLs
// and files but fetch nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_macro_pdf.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "engine/xmldoc/tests/xml_test_support.h"
#include "engine/xmldoc/xml_document_reader.h"
#include "platform/text/cp932.h"
#include "testsupport/background_process.h"

namespace fv::testing {
namespace {

namespace fs = std::filesystem;

template <class T>
const T& Named(const FvFedObject& form, const std::string& name) {
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects)
            if (object->Name == name) return dynamic_cast<const T&>(*object);
    throw std::runtime_error("no object " + name);
}

std::string CellValue(const FvFedObject& form, const std::string& list, int column, int row) {
    const FvData* cell = Named<FvList>(form, list).GetCell(column, row);
    return cell ? cell->Value : "(no cell)";
}

std::string FileContent(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) ? testsupport::read_file(path) : "(no file " + path + ")";
}

// The form page 1 fetches: an object of every kind that takes URL data, a
// list of 3 x 2 cells and a label, which takes none.
std::string FetchedForm() {
    FvFedObject form;
    form.SetFormInfo(std::make_unique<FvFormInfo>());
    form.FormInfo->Name = "取得した帳票";
    FvLayer* layer = form.AppendLayer(std::make_unique<FvLayer>());
    layer->Name = "本文";
    const auto add = [&](std::unique_ptr<FvObject> object, const std::string& name, std::int32_t id) {
        object->Name = name;
        object->SeqNo = id;
        layer->AppendObject(std::move(object));
    };
    add(std::make_unique<FvData>(), "受取人", 1);
    add(std::make_unique<FvTextField>(), "備考", 2);
    auto list = std::make_unique<FvList>();
    list->ListColumns = 3;
    list->ListRows = 2;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            FvData cell;
            cell.SeqNo = 10 + row * 3 + column;
            list->SetCell(column, row, &cell);
        }
    add(std::move(list), "明細", 3);
    add(std::make_unique<FvBarcode>(), "コード", 4);
    add(std::make_unique<FvImageField>(), "写真", 5);
    add(std::make_unique<FvQR>(), "QR", 6);
    add(std::make_unique<FvPdf417>(), "PDF", 7);
    add(std::make_unique<FvMacroPdf>(), "MPDF", 8);
    add(std::make_unique<FvText>(), "固定", 9);
    return WriteFormStream(form);
}

class XmlUrlTest : public XmlDocumentTest {
protected:
    void SetUp() override {
        XmlDocumentTest::SetUp();
        fs::create_directories(root_);
        testsupport::write_file(root_ / "form.bin", FetchedForm());
        // Texts are code page 932 and end at a zero byte.
        testsupport::write_file(root_ / "customer.txt",
                                platform::text::to_cp932("山田花子") + std::string("\0junk", 5));
        testsupport::write_file(root_ / "remark.txt", platform::text::to_cp932("午前中\r\n玄関先"));
        testsupport::write_file(root_ / "items.csv",
                                platform::text::to_cp932("ばら,1200\r\nゆり,\"8,00\"\r\nきく,300,おまけ"));
        testsupport::write_file(root_ / "number.txt", "4711");
        testsupport::write_file(root_ / "code.txt", "4912345678904");
        testsupport::write_file(root_ / "photo.bmp", photo_);
        testsupport::write_file(root_ / "qr.bin", qr_);
        testsupport::write_file(root_ / "pdf.bin", std::string("\x01\x02PDF417", 8));
        const fs::path folder = dir_.path() / "http";
        fs::create_directories(folder);
        server_.emplace(testsupport::python_command(fs::path(ORVANE_SOURCE_DIR) / "platform/net/tests/download_peer.py",
                                                    {folder.string(), root_.string()}),
                        folder / "peer.log");
        ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(folder / "port") || server_->ended(); }));
        base_ = "http://127.0.0.1:" + testsupport::read_file(folder / "port");
    }
    void TearDown() override {
        testsupport::write_file(dir_.path() / "http" / "stop", "");
        if (server_) {
            EXPECT_EQ(server_->wait_exit(), 0);
        }
    }

    // The requests the server received.
    std::size_t HttpRequests() const {
        std::size_t n = 0;
        for (const auto& entry : fs::directory_iterator(dir_.path() / "http"))
            n += entry.path().filename().string().rfind("request-", 0) == 0;
        return n;
    }

    // The fixture with the server's and the local files' places.
    std::string Fixture(const std::string& name) {
        std::string xml = testsupport::read_file(FixturePath(name));
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{BASE}", base_},
                                          std::pair<std::string, std::string>{"{LOCAL}", "file://" + root_.string()}})
            for (std::size_t at; (at = xml.find(mark)) != std::string::npos;) xml.replace(at, mark.size(), value);
        return WriteXml(name, xml);
    }

    fs::path root_ = dir_.path() / "root";
    std::string photo_ = std::string("BM") + std::string(80, '\x40');
    // A zero and a byte above 0x7F among the data: "\xFF" ends before "data".
    std::string qr_ = std::string("QR\0\xFF", 4) + "data";
    std::optional<testsupport::BackgroundProcess> server_;
    std::string base_;
};

TEST_F(XmlUrlTest, EveryFetchModeReachesItsObject) {
    CDocumentFile document;
    Open(document, Fixture("url_fetch.xml"));
    ASSERT_EQ(document.GetPageCount(), 3);
    // Page 1 asks 11 times (a redirect twice), page 2 nine times; the label
    // takes no URL data and page 3 fetches nothing again.
    EXPECT_EQ(HttpRequests(), 20u);

    // Page 1: the form from its URL, its objects' page values from theirs.
    const auto first = AppliedPage(document, 1);
    EXPECT_EQ(first->FormId, 2);
    const FvFedObject& fetched = *first->PageForm;
    EXPECT_EQ(fetched.FormInfo->Name, "取得した帳票");
    EXPECT_EQ(Named<FvField>(fetched, "受取人").Value, "山田花子");  // a later URL that fails changes nothing
    EXPECT_EQ(Named<FvField>(fetched, "備考").Value, "午前中\r\n玄関先");
    const std::vector<std::string> cells = {"ばら", "1200", "ゆり", "8,00", "きく", "山田花子"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CellValue(fetched, "明細", i % 3, i / 3), cells[i]) << "cell " << i;
    EXPECT_EQ(Named<FvBarcode>(fetched, "コード").Data, "4912345678904");
    EXPECT_EQ(FileContent(Named<FvImageField>(fetched, "写真").FileName), photo_);
    EXPECT_EQ(Named<FvQR>(fetched, "QR").Data.View(), qr_);
    EXPECT_EQ(Named<FvPdf417>(fetched, "PDF").Data.View(), "\x01\x02PDF417");
    EXPECT_EQ(Named<FvMacroPdf>(fetched, "MPDF").Data.View(), "\x01\x02PDF417");
    EXPECT_EQ(Named<FvText>(fetched, "固定").Text, "");  // a label takes no URL data

    // Page 2: the objects of the form being defined fetched their data.
    for (std::int32_t number : {2, 3}) {
        const std::string where = "page " + std::to_string(number);
        const auto page = AppliedPage(document, number);
        EXPECT_EQ(page->FormId, 4) << where;
        const FvFedObject& form = *page->PageForm;
        EXPECT_EQ(Named<FvField>(form, "受取人").Value, "山田花子") << where;
        EXPECT_EQ(Named<FvField>(form, "未着").Value, "") << where;
        EXPECT_EQ(Named<FvField>(form, "装置").Value, "") << where;
        EXPECT_EQ(Named<FvField>(form, "備考").Value, "午前中\r\n玄関先") << where;
        // The list's data follow its cells' own (and so win where both
        // give a value); the seven fields leave two cells to the last one.
        const std::vector<std::string> defined = {"ばら", "1200", "ゆり", "8,00", "きく", "300", "おまけ", "", "4711"};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(CellValue(form, "明細", i % 3, i / 3), defined[i]) << where << " cell " << i;
        EXPECT_EQ(Named<FvBarcode>(form, "コード").Data, "4912345678904") << where;
        // A picture field carries no bytes of its own: it names the file.
        EXPECT_EQ(FileContent(Named<FvImageField>(form, "写真").FileName), photo_) << where;
        const auto& qr = Named<FvQR>(form, "QR");
        EXPECT_EQ(qr.Data.View(), qr_) << where;
        EXPECT_EQ(qr.DataType, 0) << where;
        EXPECT_EQ(Named<FvPdf417>(form, "PDF").Data.View(), "\x01\x02PDF417") << where;
        EXPECT_EQ(Named<FvMacroPdf>(form, "MPDF").Data.View(), "\x01\x02PDF417") << where;
    }
}

// The text of the exception opening the document raises ("" when it opens).
std::string OpenFailure(const std::string& path, CTempFileList& temp_files) {
    CDocumentFile document;
    document.SetTempFileList(&temp_files);
    document.SetXmlReader(ReadInterchangeXml);
    try {
        document.Open(path);
    } catch (const CAppException& e) {
        return e.GetText();
    }
    return "";
}

TEST_F(XmlUrlTest, FormThatCannotBeFetchedEndsTheReadingWithItsUrl) {
    for (const std::string& url : {base_ + "/file/missing-form.bin", base_ + "/file/code.txt"}) {
        // Not there, and there but no form.
        const std::string path = WriteXml("form_url.xml", "<QuintavellgardDocument><Page><Form No=\"1\"><URL>" + url +
                                                              "</URL></Form></Page></QuintavellgardDocument>");
        EXPECT_EQ(OpenFailure(path, temp_files_), "URLのﾌｫｰﾑを読み込めません: " + url);
    }
    // Text that is no URL at all leaves the page with an empty form.
    const std::string no_url =
        WriteXml("no_url.xml",
                 "<QuintavellgardDocument><Page><Form No=\"1\"><URL>nothing here</URL></Form></Page>"
                 "</QuintavellgardDocument>");
    CDocumentFile empty;
    Open(empty, no_url);
    const auto page = AppliedPage(empty, 1);
    EXPECT_TRUE(page->PageForm->Layers.empty());
}

// External subsets and entities naming the server or a local file refuse
// the document before anything is read; an XInclude is an element like any
// other, skipped with its content. None of them reaches the server.
TEST_F(XmlUrlTest, DeclarationsAndIncludesFetchNothing) {
    const std::string local = "file://" + (root_ / "number.txt").string();
    for (const std::string& url : {base_ + "/file/number.txt", local}) {
        SCOPED_TRACE(url);
        const std::string header = "<Document-Header><Name>&outside;</Name></Document-Header>";
        for (const std::string& declaration :
             {"<!DOCTYPE QuintavellgardDocument SYSTEM \"" + url + "\">",
              "<!DOCTYPE QuintavellgardDocument [<!ENTITY outside SYSTEM \"" + url + "\">]>",
              "<!DOCTYPE QuintavellgardDocument [<!ENTITY % outside SYSTEM \"" + url + "\">%outside;]>"}) {
            const std::string path = WriteXml(
                "declared.xml", declaration + "<QuintavellgardDocument>" + header + "</QuintavellgardDocument>");
            EXPECT_EQ(OpenError(path), kMsgUnexpectedFileFormat) << declaration;
        }
        const std::string included =
            WriteXml("included.xml",
                     "<QuintavellgardDocument xmlns:xi=\"http://www.w3.org/2001/XInclude\"><Document-Header>"
                     "<Name>前<xi:include href=\"" +
                         url +
                         "\" parse=\"text\"/>後</Name></Document-Header>"
                         "</QuintavellgardDocument>");
        CDocumentFile document;
        Open(document, included);
        EXPECT_EQ(document.Header().Title, "前後");
    }
    EXPECT_EQ(HttpRequests(), 0u);
}

}  // namespace
}  // namespace fv::testing
