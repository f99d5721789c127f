// The QR parameter object with the engine's own QR encoder bound in place
// of the optional module: values are judged and data trial-encoded by it.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/automation/object_error.h"
#include "engine/automation/tests/fixture_support.h"
#include "engine/automation/tests/symbol_form.h"
#include "engine/automation/tests/test_host.h"
#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_qr.h"
#include "platform/automation/safe_array.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using platform::automation::Dispatch;
using platform::automation::Ref;
using platform::automation::Variant;
using testing::ErrorOf;
using testing::ObjectNamed;

// The fixture mirrors the PDF417 one: a fresh fixture form for each test, opened after the QR
// module has been marked loaded.
class QRParamsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CFvBarQRModule::MarkLoaded(); }
    QRParamsTest() : form_(host_.OpenForm(testing::FixtureFormPath())) {}

    // The form is a parameter, not fixed to form_, so the divided-set test can reach symbols on a
    // second form that it opens itself.
    Ref<Dispatch> Qr(const Ref<CXForm>& form, const std::string& name) {
        return form->get("FvObjects", {Variant(name)}).to_dispatch()->get("FvQR").to_dispatch();
    }

    testing::TestHost host_;
    Ref<CXForm> form_;
};

TEST_F(QRParamsTest, TheEncoderJudgesValuesBeforeTheyAreStored) {
    struct Case {
        const char* member;
        int good;
        int bad;
        std::uint32_t message;
    };
    // The bounds come out of these pairs. EccLevel accepts 3 and refuses 4. CorrectWidth accepts
    // 99 and refuses 100. CorrectHeight accepts 0 and refuses -1.
    const Case cases[] = {
        {"EccLevel", 3, 4, kMsgEccLevel},
        {"CorrectWidth", 99, 100, kMsgCorrectWidth},
        {"CorrectHeight", 0, -1, kMsgCorrectHeight},
        {"DataType", 1, 2, kMsgDataType},
    };
    // Each refusal must leave the earlier good value readable, just as in the PDF417 loop.
    Ref<Dispatch> qr = Qr(form_, "QR1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        qr->put(c.member, Variant(c.good));
        EXPECT_EQ(qr->get(c.member).to_i4(), c.good);
        const auto error = ErrorOf([&] { qr->put(c.member, Variant(c.bad)); });
        EXPECT_EQ(error.scode, kErrInvalidValue);
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(qr->get(c.member).to_i4(), c.good);
    }
}

TEST_F(QRParamsTest, DataAreTrialEncodedAndReadBackAsTheKindWritten) {
    Ref<Dispatch> qr = Qr(form_, "QR1");
    // The text is trial-encoded before it is stored. It reads back as a BSTR equal to what was
    // written, not as its bytes.
    qr->put("Data", Variant("https://example.jp/伝票"));
    EXPECT_EQ(qr->get("Data").to_string(), "https://example.jp/伝票");
    EXPECT_EQ(qr->get("Data").type(), platform::automation::VT_BSTR);
    // The default member is Data too.
    EXPECT_EQ(qr->invoke(0, platform::automation::DISPATCH_PROPERTYGET).to_string(), "https://example.jp/伝票");
    const std::uint8_t bytes[] = {1, 2, 3, 0};
    // Writing a byte array switches the kind of the data, and the next read returns a 4-element
    // array.
    qr->put("Data", Variant::bytes(bytes));
    EXPECT_EQ(qr->get("Data").array()->bytes().size(), 4u);

    // Eight thousand digits is more than the QR encoder accepts in one symbol, so the put is
    // refused.
    const auto error = ErrorOf([&] { qr->put("Data", Variant(std::string(8000, '9'))); });
    EXPECT_EQ(error.scode, kErrInvalidValue);
    EXPECT_EQ(error.message, kMsgData);
    // The refused text did not replace the earlier 4-byte array in the model.
    EXPECT_EQ(ObjectNamed<FvQR>(*form_->Root(), "QR1").Data.GetSize(), 4u);
}

TEST_F(QRParamsTest, DataFromAFileBecomeTheFilesBytes) {
    testsupport::TempDir dir("automation-qr");
    const std::string path = (dir.path() / "qr.txt").string();
    std::ofstream(path, std::ios::binary) << "QR from a file";
    Ref<Dispatch> qr = Qr(form_, "QR1");
    // With DataType 1 the data name a file. An empty name, a file that does not exist, and a
    // readable file each take a different path below.
    qr->put("DataType", Variant(1));
    EXPECT_EQ(ErrorOf([&] { qr->put("Data", Variant("")); }).message, kMsgNoFileName);
    EXPECT_EQ(ErrorOf([&] { qr->put("Data", Variant((dir.path() / "無い").string())); }).message, kMsgDataFile);
    qr->put("Data", Variant(path));
    // Reading the file resets DataType to 0.
    EXPECT_EQ(qr->get("DataType").to_i4(), 0);
    EXPECT_EQ(ObjectNamed<FvQR>(*form_->Root(), "QR1").Data.View(), "QR from a file");
}

// A head symbol with two children forms a divided set. Data must fit across all three symbols, and
// data that cannot be divided is refused with its own code, kErrCannotDivide.
TEST_F(QRParamsTest, TheDataOfADividedSetMustFitItsSymbols) {
    Ref<CXForm> form = host_.OpenRoot(testing::MakeQRSetForm());
    Ref<Dispatch> head = Qr(form, "Q0");
    // The children are added before any data is put, so every size check below covers the whole
    // set of three.
    head->call("AddChild", {Variant("Q1")});
    head->call("AddChild", {Variant("Q2")});
    head->put("Data", Variant(std::string(500, 'A')));
    EXPECT_EQ(ObjectNamed<FvQR>(*form->Root(), "Q0").Data.GetSize(), 500u);
    // Five hundred characters fit across the set, but five thousand do not. The refusal leaves the
    // earlier 500 in place.
    const auto error = ErrorOf([&] { head->put("Data", Variant(std::string(5000, 'A'))); });
    EXPECT_EQ(error.scode, kErrCannotDivide);
    EXPECT_EQ(error.message, kMsgCannotDivide);
    EXPECT_EQ(ObjectNamed<FvQR>(*form->Root(), "Q0").Data.GetSize(), 500u);
}

// A CSV value names the file of a QR field, found in the CSV data folders;
// the symbol takes the file's content. A file that is not there fails the
// join with the QR field's code.
TEST_F(QRParamsTest, ACsvJoinGivesAQrFieldTheFileItNames) {
    // The data folder is set on the host before the form opens and before any join, so file names
    // in the CSV resolve against it.
    testsupport::TempDir dir("csv-qr");
    host_.csv_data_path = dir.path().string();
    testsupport::write_file(dir / "qr.txt", "ORVANE-QR-1");
    auto form = host_.OpenForm(testing::CsvJoinFormPath());
    std::string content;
    // The callback runs for each page the join prints and copies that page's QR data out of the
    // printed form.
    host_.on_page = [&](CXForm& printed) { content = ObjectNamed<FvQR>(*printed.Root(), "QR").Data.View(); };
    // The row has twelve values, and the last one names the file. In ok.csv that file exists, so
    // the join returns 0 and the printed page carries its text.
    testsupport::write_file(dir / "ok.csv", "1,a,b,c,d,e,1,2,\"\",\"\",\"\",qr.txt\r\n");
    EXPECT_EQ(form->call("JoinCSVData", {Variant("ok.csv"), Variant(1), Variant(0)}).to_i4(), 0);
    EXPECT_EQ(content, "ORVANE-QR-1");
    testsupport::write_file(dir / "missing.csv", "1,a,b,c,d,e,1,2,\"\",\"\",\"\",none.txt\r\n");
    // In missing.csv the file is not there, so the join fails. GetJoinCSVError then reports the
    // error for that join.
    EXPECT_EQ(form->call("JoinCSVData", {Variant("missing.csv"), Variant(1), Variant(0)}).to_i4(), -35);
    EXPECT_EQ(form->call("GetJoinCSVError", {Variant(2)}).to_i4(), 7);
}

}  // namespace
}  // namespace fv
