// How the reader places what it reads: documents without pages, forms
// reused by number, objects without identifiers, elements out of place,
// texts longer than a read block, and the document's own entities.

#include <gtest/gtest.h>

#include "engine/base/engine_strings.h"
#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_text.h"
#include "engine/xmldoc/tests/xml_test_support.h"

namespace fv::testing {
namespace {

std::string Document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuintavellgardDocument>" + body + "</QuintavellgardDocument>";
}

// A form with one layer holding the objects.
std::string FormWith(const std::string& number, const std::string& objects) {
    return "<Form No=\"" + number + "\"><QuintavellgardForm><Layers><Layer Name=\"L\">" + objects +
           "</Layer></Layers></QuintavellgardForm></Form>";
}

std::string Label(const std::string& name, const std::string& more = "") {
    return "<Label Name=\"" + name + "\">" + more + "</Label>";
}

std::vector<std::string> ObjectNames(const FvFedObject& form) {
    std::vector<std::string> names;
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects) names.push_back(object->Name);
    return names;
}

const FvText& TextNamed(const FvFedObject& form, const std::string& name) {
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects)
            if (object->Name == name) return dynamic_cast<const FvText&>(*object);
    throw std::runtime_error("no text " + name);
}

class XmlReadingTest : public XmlDocumentTest {};

TEST_F(XmlReadingTest, DocumentWithoutPagesKeepsHeaderSettingsAndFonts) {
    const std::string path = WriteXml(
        "no_pages.xml", Document("<Note>skipped <Page/> and all</Note>"
                                 "<Document-Header><Name>空</Name><Flag>117440512</Flag></Document-Header>"
                                 "<PrinterHeader><Copies>4</Copies><ChangeFlag>32</ChangeFlag></PrinterHeader>"
                                 "<Fonts><Font><FontNo>2</FontNo><FontName>ＭＳ Ｐ明朝</FontName></Font></Fonts>"));
    CDocumentFile document;
    Open(document, path);
    EXPECT_EQ(document.GetPageCount(), 0);
    EXPECT_EQ(document.Header().Title, "空");
    // Bits 24, 25 and 26 of the flag word.
    EXPECT_EQ(document.Header().Compressed, 1u);
    EXPECT_EQ(document.Header().ReservedFlag, 1u);
    EXPECT_EQ(document.Header().BlankNulls, 1u);
    EXPECT_EQ(document.PageSettings().Copies, 4);
    document.ReadFontTable();
    ASSERT_EQ(document.Fonts().size(), 1u);
    EXPECT_EQ(document.Fonts()[0]->FontNo, 2);
    EXPECT_EQ(document.Fonts()[0]->FontName, "ＭＳ Ｐ明朝");
}

TEST_F(XmlReadingTest, FormsAreNamedByNumber) {
    const std::string path = WriteXml(
        "numbers.xml",
        Document("<Page>" + FormWith("3", Label("最初", "<SeqNo>1</SeqNo>")) + "</Page>" +
                 "<Page><Form> 3 </Form><UpdateObject Name=\"最初\"><Text>二頁目</Text></UpdateObject></Page>" +
                 "<Page><Form>7</Form><UpdateObject Name=\"最初\"><Text>dropped</Text></UpdateObject></Page>" +
                 "<Page>" + FormWith("3", Label("二度目")) + "</Page>"));
    CDocumentFile document;
    Open(document, path);
    ASSERT_EQ(document.GetPageCount(), 4);
    // Both definitions of form 3 are written; the first is the one used.
    ASSERT_EQ(document.FormIndex().Entries.size(), 2u);
    EXPECT_EQ(document.FormIndex().Entries[0].FormId, 3);
    EXPECT_EQ(document.FormIndex().Entries[1].FormId, 3);
    const auto second = AppliedPage(document, 2);
    EXPECT_EQ(second->FormId, 3);
    EXPECT_EQ(TextNamed(*second->PageForm, "最初").Text, "二頁目");
    // Form 7 was never defined: the page names it and holds nothing else.
    CDocumentPage third(&temp_files_);
    EXPECT_EQ(AppExceptionOf([&] { document.ReadPage(third, 3); }), kMsgFormNotFound);
    EXPECT_EQ(third.ObjectValues.GetCount(), 0u);
}

// The identifier a new object has is the same for every object of a kind;
// writing the form gives each object its own, so each keeps its values.
TEST_F(XmlReadingTest, ObjectsWithoutIdentifiersKeepTheirOwnValues) {
    const std::string path = WriteXml(
        "ids.xml", Document("<Page>" + FormWith("1", Label("甲", "<Text>a</Text>") + Label("乙", "<Text>b</Text>")) +
                            "<UpdateObject Name=\"乙\"><Text>更新</Text></UpdateObject></Page>"));
    CDocumentFile document;
    Open(document, path);
    const auto page = AppliedPage(document, 1);
    EXPECT_EQ(TextNamed(*page->PageForm, "甲").Text, "a");
    EXPECT_EQ(TextNamed(*page->PageForm, "乙").Text, "更新");
}

TEST_F(XmlReadingTest, ElementsOutOfPlaceAreSkippedWithTheirContent) {
    const std::string path = WriteXml(
        "out_of_place.xml",
        Document("<Page>" +
                 FormWith("1", Label("外",
                                     "<Text>外側</Text><Box Name=\"中\"><Width>1</Width></Box>"
                                     "<Colour>00FF0000<Text>not this</Text></Colour>") +
                                   "<Page><Label Name=\"頁の中\"/></Page><Mystery><Label Name=\"謎\"/></Mystery>") +
                 "<Label Name=\"頁に直接\"/><Page/>"
                 "<UpdateObject Name=\"外\"><Unknown>1</Unknown><Font Type=\"Zenkaku\"><Nothing/></Font></UpdateObject>"
                 "</Page>"));
    CDocumentFile document;
    Open(document, path);
    ASSERT_EQ(document.GetPageCount(), 1);
    const auto page = AppliedPage(document, 1);
    EXPECT_EQ(ObjectNames(*page->PageForm), std::vector<std::string>{"外"});
    EXPECT_EQ(TextNamed(*page->PageForm, "外").Text, "外側");
    EXPECT_EQ(page->ObjectValues.GetCount(), 0u);
}

// Character data far longer than the blocks the file is read in (and so
// delivered in many pieces) arrives whole.
TEST_F(XmlReadingTest, LongTextsArriveWhole) {
    std::string bytes;
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>((i * 7) % 251);
    testsupport::write_file(dir_ / "picture.bin", bytes);
    const testsupport::ProcessResult encoded = testsupport::run(
        {"/usr/bin/python3", "-c",
         "import base64,sys; sys.stdout.write(base64.encodebytes(open(sys.argv[1],'rb').read()).decode())",
         Path("picture.bin")});
    ASSERT_EQ(encoded.exit_code, 0);
    const std::string path = WriteXml(
        "long.xml",
        Document("<Page>" +
                 FormWith("1", "<Picture Name=\"絵\"><Embed>TRUE</Embed><Image>" + encoded.out + "</Image></Picture>" +
                                   Label("長文", "<Text>" + std::string(200000, 'x') + "&amp;" + std::string(10, 'y') +
                                                     "</Text>")) +
                 "</Page>"));
    CDocumentFile document;
    Open(document, path);
    const auto page = AppliedPage(document, 1);
    const auto& picture = dynamic_cast<const FvImage&>(*page->PageForm->Layers[0]->Objects.at(0));
    EXPECT_EQ(picture.DataSize, bytes.size());
    EXPECT_EQ(testsupport::read_file(picture.EmbedFile), bytes);
    EXPECT_EQ(TextNamed(*page->PageForm, "長文").Text, std::string(200000, 'x') + "&" + std::string(10, 'y'));
}

// Internal entities are expanded wherever they stand: in a title, a layer's
// name, a label's text, an update's text, and as markup of their own.
TEST_F(XmlReadingTest, InternalEntitiesAreExpanded) {
    CDocumentFile document;
    Open(document, FixturePath("internal_entity.xml"));
    EXPECT_EQ(document.Header().Title, "内部実体 & 花屋 内部実体");
    ASSERT_EQ(document.GetPageCount(), 2);
    const auto first = AppliedPage(document, 1);
    EXPECT_EQ(first->PageForm->Layers.at(0)->Name, "本文①");
    EXPECT_EQ(TextNamed(*first->PageForm, "宛名").Text, "花屋 内部実体様");
    EXPECT_EQ(FieldValues(*first->PageForm), "金額=1080\n");
    const auto second = AppliedPage(document, 2);
    EXPECT_EQ(TextNamed(*second->PageForm, "宛名").Text, "内部実体内部実体");
}

}  // namespace
}  // namespace fv::testing
