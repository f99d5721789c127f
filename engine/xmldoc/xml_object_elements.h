#pragma once
// The drawing-object elements of the XML interchange document: one element
// per object ("Label", "Box", "Qr" ...) whose child elements give its
// properties as text. Each element names a model class and a chain of
// property tables (its own first, the common properties last); a child
// found in none of them is skipped with its content.
//
// An object is built in an ObjectBuild from its start tag to its end tag;
// the reader (interchange_xml_reader.h) routes the children's text here
// and, at the end tag, runs the element's finishing step and fetches the
// object's URL data. Input that cannot be kept within the object's
// storage (a ninth "BarSize", a point before "Count" or beyond its room, a
// "Data" longer than its declared length, a list with fewer cells than it
// has places) is refused with CAppException 61728.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/objects/fv_data.h"
#include "engine/xmldoc/xml_sax_parser.h"

namespace fv {

class CTempFileList;

// What the property setters share with the reader.
struct ObjectContext {
    // 1 full-width, 2 half-width: the font that "No", "FontWidth",
    // "FontHeight" and "CharacterPitch" set (the half-width one unless 1).
    // Set by a "Font" child's Type and kept until the next one.
    int font_side = 0;
    CTempFileList* temp_files = nullptr;  // embedded pictures become files of this list
};

struct ObjectElement;

// One object being read.
struct ObjectBuild {
    const ObjectElement* element = nullptr;
    std::unique_ptr<FvObject> object;
    std::string collected;  // character data of "Text", "Image" and "Data"
    std::string url;        // the object's "URL", fetched at the end tag
    std::vector<std::int32_t> bar_sizes;
    std::int32_t point_index = 0;
    std::int32_t data_length = 0;                // declared length of a QR or PDF417 "Data"
    std::vector<std::unique_ptr<FvData>> cells;  // the "ListCell"s of a list
};

using PropertySetter = void (*)(ObjectBuild& build, std::string_view text, ObjectContext& context);
using PropertyStart = void (*)(ObjectBuild& build, const XmlAttributes& attributes, ObjectContext& context);

struct ObjectProperty {
    std::string_view name;
    PropertySetter set = nullptr;   // takes the child's character data (none: the data is ignored)
    PropertyStart start = nullptr;  // at the child's start tag
    bool container = false;         // its children are properties of the same object
};
using PropertyTable = std::span<const ObjectProperty>;

// How "URL" data is used: a form (1); an object's data while its form is
// defined (even modes); its page value in "UpdateObject" (odd modes from 3).
enum UrlDataMode : int {
    kUrlNone = 0,
    kUrlForm = 1,
    kUrlBarcodeData = 2,
    kUrlBarcodeValue = 3,
    kUrlDataField = 4,
    kUrlDataFieldValue = 5,
    kUrlPictureField = 6,
    kUrlPictureFieldValue = 7,
    kUrlList = 8,
    kUrlListValue = 9,
    kUrlTextField = 10,
    kUrlTextFieldValue = 11,
    kUrlQr = 12,
    kUrlQrValue = 13,
    kUrlPdf417 = 14,
    kUrlPdf417Value = 15,
    kUrlMacroPdf = 16,
    kUrlMacroPdfValue = 17,
};

struct ObjectElement {
    std::string_view name;
    std::uint32_t class_tag;
    std::unique_ptr<FvObject> (*make)();
    std::array<PropertyTable, 4> chain;  // searched in order; unused places empty
    // What the end tag completes (before URL data is fetched).
    void (*finish)(ObjectBuild& build, ObjectContext& context);
    int url_mode = kUrlNone;
    bool has_cells = false;  // "ListCell" children are data fields of the list
};

// The element of that name, or null.
const ObjectElement* FindObjectElement(std::string_view name);
// The first property of that name in the element's chain, or null.
const ObjectProperty* FindObjectProperty(const ObjectElement& element, std::string_view name);
// The data field a "ListCell" is read into.
const ObjectElement& ListCellElement();

// The finishing steps of the elements (xml_object_finish.cpp).
void FinishNothing(ObjectBuild& build, ObjectContext& context);
void FinishCircle(ObjectBuild& build, ObjectContext& context);
void FinishLabel(ObjectBuild& build, ObjectContext& context);
void FinishBarcode(ObjectBuild& build, ObjectContext& context);
void FinishList(ObjectBuild& build, ObjectContext& context);
void FinishQr(ObjectBuild& build, ObjectContext& context);
void FinishPdf417(ObjectBuild& build, ObjectContext& context);
// The end of a picture's "Image": its bytes become a work file.
void SetPictureImage(ObjectBuild& build, std::string_view text, ObjectContext& context);

}  // namespace fv
