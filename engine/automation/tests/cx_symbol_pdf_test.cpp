// The PDF417 parameter object with the engine's own PDF417 encoder bound
// in place of the optional module: values and data are judged by it.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/automation/object_error.h"
#include "engine/automation/tests/fixture_support.h"
#include "engine/automation/tests/test_host.h"
#include "engine/model/symbols/barcode_modules_pdf.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "platform/automation/safe_array.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using platform::automation::Dispatch;
using platform::automation::Ref;
using platform::automation::Variant;
using testing::ErrorOf;
using testing::ObjectNamed;

// Each test gets its own fixture: the host opens a fresh copy of the fixture form, so values put
// in one test do not carry into the next.
class PdfParamsTest : public ::testing::Test {
protected:
    // Runs once for the suite, before any test constructs its fixture, so the PDF417 module
    // already counts as loaded when the first form opens.
    static void SetUpTestSuite() { CFvBarPdfModule::MarkLoaded(); }
    PdfParamsTest() : form_(host_.OpenForm(testing::FixtureFormPath())) {}

    // Goes through the form's automation surface, as a host would. FvObjects(name) gives the
    // object, and its FvPdf417 member gives the PDF417 parameters. The name defaults to the
    // fixture's PDF1.
    Ref<Dispatch> Pdf(const std::string& name = "PDF1") {
        return form_->get("FvObjects", {Variant(name)}).to_dispatch()->get("FvPdf417").to_dispatch();
    }
    // Reads the same object from the model rather than through automation, so a test can check
    // what a put really stored.
    FvPdf417& Model(const std::string& name = "PDF1") { return ObjectNamed<FvPdf417>(*form_->Root(), name); }

    testing::TestHost host_;
    Ref<CXForm> form_;
};

TEST_F(PdfParamsTest, TheEncoderJudgesValuesBeforeTheyAreStored) {
    struct Case {
        const char* member;
        int good;
        int bad;
        std::uint32_t message;
    };
    // Each case pairs a value the encoder accepts with one it refuses, plus the message id the
    // refusal must carry. The order matters: ModuleAspect comes after AspectHeight, and the check
    // below relies on that.
    const Case cases[] = {
        {"EccLevel", 5, 9, kMsgEccLevel},
        {"EccPercent", 40, 401, kMsgEccLevel},
        {"Flip", 3, 4, kMsgFlip},
        {"ModuleColumns", 12, 31, kMsgModuleColumns},
        {"ModuleRows", 20, 2, kMsgModuleRows},
        {"AspectWidth", 3, 0, kMsgAspectWidth},
        {"AspectHeight", 4, 11, kMsgAspectHeight},
        {"ModuleAspect", 5, 11, kMsgModuleAspect},
        {"CorrectWidth", 7, 100, kMsgCorrectWidth},
        {"CorrectHeight", 8, -1, kMsgCorrectHeight},
        {"RatioWidth", 2, 26, kMsgRatioWidth},
        {"RatioHeight", 3, 0, kMsgRatioHeight},
        {"DataType", 1, 2, kMsgDataType},
    };
    Ref<Dispatch> pdf = Pdf();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        pdf->put(c.member, Variant(c.good));
        EXPECT_EQ(pdf->get(c.member).to_i4(), c.good);
        const auto error = ErrorOf([&] { pdf->put(c.member, Variant(c.bad)); });
        EXPECT_EQ(error.scode, kErrInvalidValue);
        EXPECT_EQ(error.message, c.message);
        // After the refused put the member still reads the good value. This shows the value is
        // judged before anything is stored, not stored and then undone.
        EXPECT_EQ(pdf->get(c.member).to_i4(), c.good);
    }
    // The AspectHeight case stored 4. The later ModuleAspect case then wrote 5 through the same
    // field, so the model now holds 5.
    EXPECT_EQ(Model().AspectHeight, 5);    // ModuleAspect reads and writes the aspect height
    pdf->put("DummyLength", Variant(-7));  // not judged
    EXPECT_EQ(Model().DummyLength, -7);
}

TEST_F(PdfParamsTest, DataReadBackAsTheKindWritten) {
    Ref<Dispatch> pdf = Pdf();
    // Text is stored as code page bytes, yet the object remembers that text was written and reads
    // it back as a string.
    pdf->put("Data", Variant("伝票-0001"));
    const Variant text = pdf->get("Data");
    EXPECT_EQ(text.type(), platform::automation::VT_BSTR);
    EXPECT_EQ(text.to_string(), "伝票-0001");
    EXPECT_EQ(Model().Data.GetSize(), 9u);  // code page 932 bytes

    // The bytes include 0 and 0xFF. They round-trip unchanged as a VT_UI1 safe array, so nothing
    // treats them as text.
    const std::uint8_t bytes[] = {0, 1, 2, 0xFF};
    pdf->put("Data", Variant::bytes(bytes));
    const Variant array = pdf->get("Data");
    ASSERT_EQ(array.type(), platform::automation::VT_ARRAY | platform::automation::VT_UI1);
    EXPECT_EQ(array.array()->bytes(), std::vector<std::uint8_t>(std::begin(bytes), std::end(bytes)));
    // Besides updating the model, the put leaves an entry in the form page's value record, keyed
    // by the object's sequence number.
    EXPECT_NE(form_->Page().ObjectValues.Lookup({Model().SeqNo, 3019, 0, 0}), nullptr);

    // Three different inputs are each refused with kMsgData: an empty string, 3000 characters, and
    // a double.
    for (const Variant& bad : {Variant(""), Variant(std::string(3000, 'x')), Variant(1.5)}) {
        const auto error = ErrorOf([&] { pdf->put("Data", bad); });
        EXPECT_EQ(error.scode, kErrInvalidValue);
        EXPECT_EQ(error.message, kMsgData);
    }
    // None of the three refusals touched the model, which still holds the 4 bytes of the earlier
    // array.
    EXPECT_EQ(Model().Data.GetSize(), 4u);
}

// With DataType 1, the Data string is read as a file path, and the file's bytes become the data.
TEST_F(PdfParamsTest, DataFromAFileBecomeTheFilesBytes) {
    testsupport::TempDir dir("automation-pdf");
    const std::string path = (dir.path() / "data.bin").string();
    // The content holds control bytes 1 and 2, so reading it back unchanged shows the file is read
    // as binary.
    std::ofstream(path, std::ios::binary) << "PDF417 \x01\x02 data";
    Ref<Dispatch> pdf = Pdf();
    pdf->put("DataType", Variant(1));
    // An empty name gets its own message, kMsgNoFileName. A path that does not exist and a path
    // naming a folder both give kMsgDataFile.
    EXPECT_EQ(ErrorOf([&] { pdf->put("Data", Variant("")); }).message, kMsgNoFileName);
    EXPECT_EQ(ErrorOf([&] { pdf->put("Data", Variant((dir.path() / "無い.bin").string())); }).message, kMsgDataFile);
    EXPECT_EQ(ErrorOf([&] { pdf->put("Data", Variant(dir.path().string())); }).message, kMsgDataFile);
    pdf->put("Data", Variant(path));
    // After a successful read from a file, DataType reads 0 again.
    EXPECT_EQ(pdf->get("DataType").to_i4(), 0);
    EXPECT_EQ(Model().Data.View(), "PDF417 \x01\x02 data");
}

}  // namespace
}  // namespace fv
