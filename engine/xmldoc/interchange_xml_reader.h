#pragma once
// CInterchangeXmlReader: turns an XML interchange document into an
// interchange document stream (interchange_document.h) in a temporary file,
// which the caller then reads as an ordinary interchange document.
//
// Document:  <QuintavellgardDocument>
//              <Document-Header> Name CreateTime Flag TotalPage
//              <PrinterHeader> the page settings, one child each
//              <Fonts> <Font> FontNo FontName ExternFont CharacterSet
//                             PitchAndFamily FontType
//              <Page>* <Form No="n"> n | <URL> | <QuintavellgardForm>
//                      <UpdatePrinter> <UpdateForm> <UpdateLayer Name>
//                      <UpdateObject Name Row Column> <AddObjects LayerName>
// Form:      <QuintavellgardForm> <Information> <Fonts> <Layers> <Layer Name>
//              layer values and drawing-object elements (xml_object_elements.h),
//              directly or in <Objects>
//
// Each form defined in place or fetched from its URL is written once into
// the data stream and the form index under its number; a later page may
// name the number to use it again (with the values the first page had when
// the form ended). Each page's values are change records merged into the
// page's value maps (a later value for a key replaces an earlier one) and
// written with the page. Elements the format does not name at their place
// are skipped with everything inside them; a value element's character data
// is read whole, however many pieces it arrives in.
//
// Outcome: ResultPath() names the written stream (a file of the temporary
// file list), or is empty when the document was refused: not well-formed
// before its root ended, not this format, a document type declaration, a
// wrapped body that does not expand, or content the engine cannot hold
// (see xml_object_elements.h). ErrorText() is set only when a form's URL
// could not be fetched; it names the URL.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document/file/interchange_document.h"
#include "engine/xmldoc/xml_object_elements.h"
#include "engine/xmldoc/xml_sax_parser.h"

namespace platform::archive {
class File;
}

namespace fv {

class CChangeData;
class CDocumentFile;
class CDocumentPage;
class CFieldValue;
class CPageValueMap;
class CTempFileList;
class FvFedObject;
class FvFontDesc;
class FvLayer;
class FvList;
class FvObject;

// The 27 bytes that open a wrapped document; a 4-byte big-endian length
// and the Huffman-compressed XML follow.
inline constexpr std::string_view kWrappedXmlHeader = "Quintavellgard XML Document";

class CInterchangeXmlReader : public XmlSaxHandler {
public:
    CInterchangeXmlReader();
    ~CInterchangeXmlReader() override;
    CInterchangeXmlReader(const CInterchangeXmlReader&) = delete;
    CInterchangeXmlReader& operator=(const CInterchangeXmlReader&) = delete;

    // Every file the reader makes belongs to this list (not owned); set
    // before ParseFile.
    void SetTempFileList(CTempFileList* list);
    // Reads the open file from its start, plain or wrapped.
    void ParseFile(platform::archive::File& source);

    const std::string& ResultPath() const { return result_path_; }
    const std::string& ErrorText() const { return error_text_; }

    void StartElement(std::string_view name, const XmlAttributes& attributes) override;
    void Characters(std::string_view text) override;
    void EndElement(std::string_view name) override;

    // Fetches the URL and uses it by the mode (2-17, UrlDataMode) for the object: as its
    // data while a form is defined, as its page value in an update. False,
    // and the object and the page as they were, when nothing was fetched.
    // (Mode 1, a form, is FetchForm's.)
    bool LoadUrlData(const std::string& url, int mode, FvObject& target);
    // Spreads a CSV text (lines joined by ",") over the list's cells, row by
    // row, as their page values; surplus fields are ignored.
    void ApplyListData(std::string_view text, FvList& list);

private:
    // What an open element is to the reader; decides where its children go.
    enum class Role {
        kSkipped,
        kRoot,
        kDocumentHeader,
        kPrinterHeader,
        kDocumentFonts,
        kFormFonts,
        kFont,
        kPage,
        kForm,
        kFormUrl,
        kFormRoot,
        kInformation,
        kLayers,
        kLayer,
        kObjects,
        kObject,      // an object element, or a list cell
        kObjectPart,  // a container inside an object ("Font", "Point", "ChildList")
        kUpdatePrinter,
        kUpdateForm,
        kUpdateLayer,
        kUpdateObject,
        kUpdateFont,
        kAddObjects,
        kValue,  // an element holding a value as its character data
    };
    struct Frame {
        std::string name;
        Role role = Role::kSkipped;
        const ObjectProperty* property = nullptr;  // of a value or part inside an object
        std::string text;
        bool has_text = false;
    };
    // A form kept for reuse by a later page: its copy and the object values
    // its page held when it ended.
    struct StoredForm {
        std::unique_ptr<FvFedObject> form;
        std::vector<std::pair<std::int32_t, std::unique_ptr<CChangeData>>> values;
    };

    std::string ExpandWrapped(platform::archive::File& source);
    void Parse(platform::archive::File& xml, const std::string& name);
    Role RouteStart(const Frame* parent, std::string_view name, const XmlAttributes& attributes, Frame& frame);
    void FinishElement(Frame& frame, const Frame* parent);

    // Document level (interchange_xml_reader.cpp).
    void BeginDocument();
    void FinishDocument();
    void SetHeaderValue(std::string_view name, const std::string& text);
    void SetPrinterValue(std::string_view name, const std::string& text);
    void SetFontValue(std::string_view name, const std::string& text);
    void BeginPage();
    void EndPage();
    // Form definitions (xml_form_definitions.cpp).
    void BeginForm(const XmlAttributes& attributes);
    void SetFormNumber(const std::string& text);
    // A form that cannot be fetched or read raises CAppException 30015
    // naming the URL (and sets ErrorText); a URL that is no URL at all
    // leaves the form empty.
    void FetchForm(const std::string& url);
    [[noreturn]] void FailFormUrl(const std::string& url);
    void BeginFormRoot();
    void FinishForm();
    void SetInformationValue(std::string_view name, const std::string& text);
    void BeginLayer(const XmlAttributes& attributes);
    void SetLayerValue(std::string_view name, const std::string& text);
    void EndLayer();
    // Objects (xml_object_reading.cpp).
    Role RouteObjectChild(std::string_view name, const XmlAttributes& attributes, Frame& child);
    void BeginObject(const ObjectElement& element, const XmlAttributes& attributes);
    // The finished object goes to its list's cells, to the "AddObjects"
    // list, or to the layer being defined.
    void EndObject(bool added);
    // Page updates (xml_page_updates.cpp).
    void BeginUpdateLayer(const XmlAttributes& attributes);
    void BeginUpdateObject(const XmlAttributes& attributes);
    void BeginAddObjects(const XmlAttributes& attributes);
    void EndAddObjects();
    void SetPrinterChange(std::string_view name, const std::string& text);
    void SetFormChange(std::string_view name, const std::string& text);
    void SetLayerChange(std::string_view name, const std::string& text);
    void SetObjectChange(std::string_view name, const std::string& text);
    bool CollectsForUpdate(std::string_view name) const;
    // Merges one change into a value map of the page.
    void StoreChange(CPageValueMap& map, std::int32_t key, std::unique_ptr<CChangeData> change);
    void StoreObjectText(std::int32_t key, std::uint16_t code, const std::string& text);
    FvLayer* FindLayer(std::string_view name) const;

    CTempFileList* temp_files_ = nullptr;
    std::string result_path_;
    std::string error_text_;
    std::vector<Frame> frames_;
    std::size_t text_bytes_ = 0;  // character data held in the open frames

    std::unique_ptr<CDocumentFile> document_;
    CInterchangeDocumentStream stream_;
    bool root_begun_ = false;
    std::int32_t page_count_ = 0;
    std::vector<std::unique_ptr<FvFontDesc>> document_fonts_;
    std::unique_ptr<FvFontDesc> font_target_;
    std::unique_ptr<CDocumentPage> page_;
    std::uint32_t current_form_number_ = 0;
    FvFedObject* current_form_ = nullptr;  // the page's own form or a stored one
    std::map<std::uint32_t, StoredForm> stored_forms_;
    std::unique_ptr<FvLayer> layer_target_;
    std::vector<ObjectBuild> builds_;  // the object being read, and the list cell inside it
    ObjectContext object_context_;
    // The target of "UpdateObject" (null when its name matched nothing),
    // the key of its changes and its class; "AddObjects".
    FvObject* update_target_ = nullptr;
    std::int32_t update_key_ = 0;
    std::uint32_t update_class_tag_ = 0;
    std::int32_t update_layer_key_ = 0;
    bool update_layer_found_ = false;
    std::string update_collected_;
    std::vector<std::unique_ptr<FvObject>> added_objects_;
    std::int32_t add_layer_ = -1;
};

}  // namespace fv
