// An XML interchange document with every element and command opens as the
// same document as its native twin: page by page, the applied forms (read
// by the independent dump script), the printer values, the added objects,
// the document fonts, header and printer settings. The XML is read plain,
// wrapped by the independent Python writer, and with a compressed data
// stream.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/document/page/value_access.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/xmldoc/tests/twin_document.h"
#include "engine/xmldoc/tests/xml_test_support.h"
#include "platform/text/cp932.h"

namespace fv::testing {
namespace {

// 2025-04-05 06:07:08.250 in Japan.
constexpr double kCreationMilliseconds = 1743800828250.0;

std::string ValueText(const CChangeData& change) {
    if (const auto* text = std::get_if<std::string>(&change.value)) return "text " + *text;
    return "number " + std::to_string(IntegerOf(change.value));
}

// The printer values of two pages hold the same keys and values.
void ExpectSamePrinterValues(const CDocumentPage& expected, const CDocumentPage& actual, const std::string& where) {
    EXPECT_EQ(expected.PrinterValues.GetCount(), actual.PrinterValues.GetCount()) << where;
    expected.PrinterValues.ForEach([&](const CFieldKey& key, const CFieldValue& value) {
        const CFieldValue* other = actual.PrinterValues.Lookup(key);
        ASSERT_NE(other, nullptr) << where << " printer value " << key.Code;
        EXPECT_EQ(ValueText(*value.Change), ValueText(*other->Change)) << where << " printer value " << key.Code;
    });
}

void ExpectSameObjectLists(const CDocumentPage& expected, const CDocumentPage& actual, const std::string& where) {
    EXPECT_EQ(expected.ObjectLists.GetCount(), actual.ObjectLists.GetCount()) << where;
    expected.ObjectLists.ForEach([&](std::int32_t layer, const CPageObjectList& list) {
        const CPageObjectList* other = actual.ObjectLists.Lookup(layer);
        ASSERT_NE(other, nullptr) << where << " layer " << layer;
        EXPECT_EQ(ObjectsDump(list.Objects), ObjectsDump(other->Objects)) << where << " layer " << layer;
    });
}

void ExpectSameSettings(const CPageSettings& e, const CPageSettings& a) {
    // The printer name and the resolution across come from the default
    // printer whenever an interchange document is read.
    EXPECT_EQ(e.DeviceName, a.DeviceName);
    EXPECT_EQ(e.Orientation, a.Orientation);
    EXPECT_EQ(e.PaperSize, a.PaperSize);
    EXPECT_EQ(e.PaperLength, a.PaperLength);
    EXPECT_EQ(e.PaperWidth, a.PaperWidth);
    EXPECT_EQ(e.PrintScale, a.PrintScale);
    EXPECT_EQ(e.Copies, a.Copies);
    EXPECT_EQ(e.PrintQuality, a.PrintQuality);
    EXPECT_EQ(e.Color, a.Color);
    EXPECT_EQ(e.Duplex, a.Duplex);
    EXPECT_EQ(e.YResolution, a.YResolution);
    EXPECT_EQ(e.TTOption, a.TTOption);
    EXPECT_EQ(e.Collate, a.Collate);
    EXPECT_EQ(e.PaperName, a.PaperName);
    EXPECT_EQ(e.DefaultSource, a.DefaultSource);
    EXPECT_EQ(e.ChangeFlag, a.ChangeFlag);
    EXPECT_EQ(e.DirectPrint, a.DirectPrint);
}

class XmlTwinTest : public XmlDocumentTest {
protected:
    void ExpectEqualToTwin(const std::string& xml_path, bool compressed) {
        const std::string twin_path = Path("twin.cid");
        WriteEveryElementTwin(twin_path, temp_files_);
        CDocumentFile twin, xml;
        Open(twin, twin_path);
        Open(xml, xml_path);
        ASSERT_TRUE(xml.IsInterchange());
        EXPECT_EQ(xml.Header().Title, twin.Header().Title);
        EXPECT_EQ(xml.Header().CreationDate, kCreationMilliseconds);
        EXPECT_EQ(xml.Header().Compressed, compressed ? 1u : 0u);
        ExpectSameSettings(twin.PageSettings(), xml.PageSettings());
        twin.ReadFontTable();
        xml.ReadFontTable();
        ASSERT_EQ(xml.Fonts().size(), twin.Fonts().size());
        for (std::size_t i = 0; i < twin.Fonts().size(); ++i) {
            const FvFontDesc &e = *twin.Fonts()[i], &a = *xml.Fonts()[i];
            EXPECT_EQ(std::tie(e.FontNo, e.FontName, e.ExternFont, e.CharacterSet, e.PitchAndFamily, e.FontType),
                      std::tie(a.FontNo, a.FontName, a.ExternFont, a.CharacterSet, a.PitchAndFamily, a.FontType))
                << "font " << i;
        }
        ASSERT_EQ(xml.GetPageCount(), 3);
        ASSERT_EQ(twin.GetPageCount(), 3);
        for (std::int32_t number : {3, 1, 2}) {
            const std::string where = "page " + std::to_string(number);
            const auto expected = AppliedPage(twin, number);
            const auto actual = AppliedPage(xml, number);
            ASSERT_TRUE(expected->PageForm && actual->PageForm) << where;
            EXPECT_EQ(FormDump(*expected->PageForm), FormDump(*actual->PageForm)) << where;
            EXPECT_EQ(FieldValues(*expected->PageForm), FieldValues(*actual->PageForm)) << where;
            ExpectSamePrinterValues(*expected, *actual, where);
            ExpectSameObjectLists(*expected, *actual, where);
        }
    }
};

TEST_F(XmlTwinTest, PlainDocumentEqualsItsNativeTwin) { ExpectEqualToTwin(FixturePath("every_element.xml"), false); }

TEST_F(XmlTwinTest, WrappedDocumentEqualsItsNativeTwin) {
    WrapXml(FixturePath("every_element.xml"), Path("every_element.xcd"));
    ExpectEqualToTwin(Path("every_element.xcd"), false);
}

// Flag bit 24: the converted document's data stream is compressed.
TEST_F(XmlTwinTest, CompressedDataStreamEqualsItsNativeTwin) {
    std::string xml = testsupport::read_file(FixturePath("every_element.xml"));
    xml.replace(xml.find("<Flag>0</Flag>"), 14, "<Flag>16777216</Flag>");
    ExpectEqualToTwin(WriteXml("compressed.xml", xml), true);
}

}  // namespace
}  // namespace fv::testing
