/*
 * Provides the helpers for the XML reader tests. They record SAX events as text lines, run Python
 * scripts for reference events, wrapping and form dumps, and open documents with the interchange
 * XML reader. A form dump clones the form, renames its pictures, writes the form stream into a
 * temporary directory and passes that file to the dump script. An object dump first builds a
 * one-layer form around copies of the loose objects. The fixture methods share temp_files_, which
 * every opened document and applied page is given.
 */
#include "engine/xmldoc/tests/xml_test_support.h"

#include <filesystem>

#include "engine/base/app_exception.h"
#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_list.h"
#include "engine/xmldoc/xml_document_reader.h"
#include "engine/xmldoc/xml_sax_parser.h"
#include "platform/archive/disk_file.h"

namespace fv::testing {
namespace {

std::string DataScript(const std::string& name) { return std::string(ORVANE_TEST_DATA) + "/data/" + name; }

// Backslashes are doubled before newlines become "\n", so a real newline and a literal backslash-n
// stay distinct. For example, a real newline gives the two characters \n, while a literal \n gives
// three. Each event stays on one line.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// Character data gathers in text_ across Characters calls and is written as one T line only when
// the next start or end tag arrives. This way, however the parser splits the text, the output is
// the same.
class EventRecorder : public XmlSaxHandler {
public:
    void StartElement(std::string_view name, const XmlAttributes& attributes) override {
        Flush();
        out += "S " + std::string(name) + "\n";
        // Attributes are written in the order XmlAttributes holds them, one A line each.
        for (const XmlAttribute& a : attributes) out += "A " + a.name + "=" + Escape(a.value) + "\n";
    }
    void Characters(std::string_view text) override { text_ += text; }
    void EndElement(std::string_view name) override {
        Flush();
        out += "E " + std::string(name) + "\n";
    }

    std::string out;

private:
    void Flush() {
        if (!text_.empty()) out += "T " + Escape(text_) + "\n";
        text_.clear();
    }
    std::string text_;
};

// Gives two lowercase digits per byte, high half first; for example, byte 0x4A gives "4a". Reading
// through unsigned char keeps bytes above 0x7F from shifting as negative values.
std::string HexOf(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// An embedded picture carries its bytes (which the dump shows) and draws
// them whatever file it names; any other picture is named by the bytes of
// its file.
void NamePicturesByContent(FvFedObject& form) {
    // Only the objects held directly by each layer are visited.
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects)
            if (auto* picture = dynamic_cast<FvImage*>(object.get())) {
                std::error_code error;
                // An embedded picture keeps its byte source in EmbedFile and shows a fixed name. A
                // non-embedded picture with an existing regular file is named by the file's hex. A
                // missing or empty name is left as it is, and the error_code keeps is_regular_file
                // from throwing.
                if (picture->Embed != 0) {
                    // The bytes come from the work file, else from the picture file.
                    if (picture->EmbedFile.empty()) picture->EmbedFile = picture->FileName;
                    picture->FileName = "(embedded)";
                } else if (!picture->FileName.empty() && std::filesystem::is_regular_file(picture->FileName, error))
                    picture->FileName = "file:" + HexOf(testsupport::read_file(picture->FileName));
            }
}

// A nonzero exit of the script records a failure, but its output is still returned for comparison.
std::string DumpOf(FvFedObject& form) {
    testsupport::TempDir dir("xmldoc-dump");
    testsupport::write_file(dir / "form.bin", WriteFormStream(form));
    const testsupport::ProcessResult dump = testsupport::run(
        {"/usr/bin/python3", std::string(ORVANE_SOURCE_DIR) + "/engine/model/tests/data/interchange_form_dump.py",
         (dir / "form.bin").string()});
    EXPECT_EQ(dump.exit_code, 0) << dump.out;
    return dump.out;
}

}  // namespace

std::string FixturePath(const std::string& name) { return std::string(ORVANE_TEST_DATA) + "/fixtures/" + name; }

std::string ReaderEvents(const std::string& path) {
    platform::archive::DiskFile file(path, platform::archive::DiskFile::Mode::read);
    EventRecorder recorder;
    // Events recorded before a parse failure are still returned.
    EXPECT_EQ(ParseXml(file, recorder), XmlParseResult::kWellFormed) << path;
    return recorder.out;
}

std::string ReferenceEvents(const std::string& path) {
    const testsupport::ProcessResult events = testsupport::run({"/usr/bin/python3", DataScript("sax_events.py"), path});
    EXPECT_EQ(events.exit_code, 0) << path;
    return events.out;
}

void WrapXml(const std::string& xml, const std::string& target) {
    const testsupport::ProcessResult wrap =
        testsupport::run({"/usr/bin/python3", DataScript("wrap_xml.py"), xml, target});
    // ASSERT_EQ here only leaves this helper; the calling test goes on.
    ASSERT_EQ(wrap.exit_code, 0) << wrap.out;
}

std::string FormDump(const FvFedObject& form) {
    // The clone takes the renaming, so the caller's form is left unchanged.
    std::unique_ptr<FvFedObject> copy = form.Clone();
    NamePicturesByContent(*copy);
    return DumpOf(*copy);
}

std::string ObjectsDump(const std::vector<FvObject*>& objects) {
    FvFedObject form;
    form.SetFormInfo(std::make_unique<FvFormInfo>());
    FvLayer* layer = form.AppendLayer(std::make_unique<FvLayer>());
    // CloneForLayer ties each copy to the new layer; the originals stay with their page.
    for (FvObject* object : objects) layer->AppendObject(object->CloneForLayer(layer));
    NamePicturesByContent(form);
    return DumpOf(form);
}

std::string FieldValues(const FvFedObject& form) {
    std::string out;
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects) {
            if (const auto* field = dynamic_cast<const FvField*>(object.get()))
                out += field->Name + "=" + Escape(field->Value) + "\n";
            // Cells go row by row with the column first in the name, and positions without a cell
            // are skipped.
            if (const auto* list = dynamic_cast<const FvList*>(object.get()))
                for (int row = 0; row < list->ListRows; ++row)
                    for (int column = 0; column < list->ListColumns; ++column)
                        if (const FvData* cell = list->GetCell(column, row))
                            out += list->Name + "[" + std::to_string(column) + "," + std::to_string(row) +
                                   "]=" + Escape(cell->Value) + "\n";
        }
    return out;
}

void XmlDocumentTest::Open(CDocumentFile& document, const std::string& path) {
    // The temp file list and the reader must be set before Open is called.
    document.SetTempFileList(&temp_files_);
    document.SetXmlReader(ReadInterchangeXml);
    ASSERT_EQ(document.Open(path), 1) << path;
}

std::optional<std::uint32_t> XmlDocumentTest::OpenError(const std::string& path) {
    return AppExceptionOf([&] {
        CDocumentFile document;
        document.SetTempFileList(&temp_files_);
        document.SetXmlReader(ReadInterchangeXml);
        document.Open(path);
    });
}

std::string XmlDocumentTest::WriteXml(const std::string& name, const std::string& xml) {
    testsupport::write_file(dir_ / name, xml);
    // Only returns the file's full path in the test directory.
    return Path(name);
}

std::unique_ptr<CDocumentPage> XmlDocumentTest::AppliedPage(CDocumentFile& document, std::int32_t number) {
    auto page = std::make_unique<CDocumentPage>(&temp_files_);
    document.ReadPage(*page, number);
    // Values are applied only after the page has been read.
    page->ApplyValues();
    return page;
}

}  // namespace fv::testing
