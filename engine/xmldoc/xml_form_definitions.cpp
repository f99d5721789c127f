// Forms of the pages: defined in place, fetched from a URL, or named by
// number; each defined or fetched form is written once into the data
// stream and the form index, and kept for reuse under its number.

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/xmldoc/interchange_xml_reader.h"
#include "engine/xmldoc/url_download.h"
#include "engine/xmldoc/xml_values.h"

namespace fv {

// The form number comes from the "No" attribute and stays 0 when the attribute is absent; the
// page's FormId follows it.
void CInterchangeXmlReader::BeginForm(const XmlAttributes& attributes) {
    current_form_number_ = 0;
    if (const std::string* number = FindXmlAttribute(attributes, "No"))
        current_form_number_ = static_cast<std::uint32_t>(XmlInt(*number));
    page_->FormId = static_cast<std::int32_t>(current_form_number_);
}

// A number names a form of an earlier page: the page uses it, starting with
// the object values that page had when the form ended. A number no earlier
// page defined only sets the page's form number.
void CInterchangeXmlReader::SetFormNumber(const std::string& text) {
    const auto number = static_cast<std::uint32_t>(XmlInt(text));
    // 0, whether written or from text with no leading number, leaves the earlier number and form
    // in place.
    if (number == 0) return;
    current_form_number_ = number;
    page_->FormId = static_cast<std::int32_t>(number);
    const auto stored = stored_forms_.find(number);
    if (stored == stored_forms_.end()) return;
    // The page works on the stored form itself; no new form object is made for this page.
    current_form_ = stored->second.form.get();
    // Each stored value is copied into its own CObjectChanges, so later edits to this page's
    // values cannot alter the stored copies that other pages reuse.
    for (const auto& [object_id, change] : stored->second.values) {
        CObjectChanges changes;
        changes.ObjectId = object_id;
        changes.Changes.AddTail(std::make_unique<CChangeData>(change->code, change->type, change->size, change->value));
        page_->ObjectValues.AddChanges(changes);
    }
}

void CInterchangeXmlReader::FailFormUrl(const std::string& url) {
    // The half-read form is dropped and `current_form_` cleared before the exception, so nothing
    // keeps pointing at it. `error_text_` keeps the message for ReadInterchangeXml's caller.
    page_->PageForm.reset();
    current_form_ = nullptr;
    error_text_ = FormatPrintf(LoadEngineString(kMsgFormUrl), MakeFormatArgs(url));
    ThrowAppException(kMsgFormUrl, url);
}

void CInterchangeXmlReader::FetchForm(const std::string& url) {
    // A new empty form is made before the fetch. With kNotOpened nothing is read into it, and
    // FinishForm still writes it out.
    page_->PageForm = std::make_unique<FvFedObject>();
    current_form_ = page_->PageForm.get();
    std::string path;
    const UrlFetch fetched = DownloadUrl(url, *temp_files_, path);
    if (fetched == UrlFetch::kFailed) FailFormUrl(url);
    if (fetched == UrlFetch::kFetched) {
        try {
            stream_.ReadFormFile(*current_form_, path);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            FailFormUrl(url);
        }
    }
    FinishForm();
}

void CInterchangeXmlReader::BeginFormRoot() {
    page_->PageForm = std::make_unique<FvFedObject>();
    current_form_ = page_->PageForm.get();
}

void CInterchangeXmlReader::FinishForm() {
    FvFedObject& form = *current_form_;
    form.SetTempFileList(temp_files_);
    CFormIndexEntry entry;
    entry.FormId = static_cast<std::int32_t>(current_form_number_);
    // The position is taken before writing, and the length is the stream's length after
    // EndDataArchive minus that position. Example: position 1000 and a stream length of 1800 give
    // an entry of length 800.
    entry.Position = static_cast<std::int32_t>(document_->AppendPosition());
    stream_.WriteForm(document_->DataArchive(), form);
    document_->EndDataArchive();
    entry.Length = static_cast<std::int32_t>(document_->DataStream().length() - entry.Position);
    document_->FormIndex().AddEntry(entry);
    // A number defined twice keeps its first form for reuse.
    if (stored_forms_.count(current_form_number_) != 0) return;
    StoredForm stored;
    // Keeps a clone of the form and copies of the page's object values as they are now;
    // SetFormNumber replays these values on later pages that name this number.
    stored.form = form.Clone();
    page_->ObjectValues.ForEach([&](const CFieldKey&, const CFieldValue& value) {
        const CChangeData& c = *value.Change;
        stored.values.emplace_back(value.ObjectId, std::make_unique<CChangeData>(c.code, c.type, c.size, c.value));
    });
    stored_forms_.emplace(current_form_number_, std::move(stored));
}

void CInterchangeXmlReader::SetInformationValue(std::string_view name, const std::string& text) {
    // Needs an open form with its FormInfo; each name is compared against every branch, and names
    // that match none are ignored.
    FvFormInfo& info = *current_form_->FormInfo;
    if (name == "Name") info.Name = text;
    if (name == "FormNo") info.PaperSize = XmlInt(text);
    if (name == "FormSizeX") info.PaperWidth = XmlInt(text);
    if (name == "FormSizeY") info.PaperLength = XmlInt(text);
    if (name == "Orientation") info.Orientation = XmlInt(text);
    if (name == "MarginLeft") info.MarginLeft = XmlInt(text);
    if (name == "MarginTop") info.MarginTop = XmlInt(text);
    if (name == "MarginRight") info.MarginRight = XmlInt(text);
    if (name == "MarginBottom") info.MarginBottom = XmlInt(text);
    if (name == "Kinsoku") info.KinsokuString = text;
    if (name == "Author") info.Author = text;
    if (name == "Contents") info.Contents = text;
    if (name == "CreateTime") info.CreateTime = text;
    if (name == "UpdateTime") info.UpdateTime = text;
    if (name == "UpdateRevision") info.UpdateRevision = XmlInt(text);
    if (name == "FormVersion") info.EditorVersion = text;
    if (name == "PaperUnit") info.PaperUnit = XmlInt(text);
    if (name == "ObjectUnit") info.ObjectUnit = XmlInt(text);
    // The root's flag word: the value the form stream carries last.
    if (name == "Flag") current_form_->TrailerValue = XmlInt(text);
}

void CInterchangeXmlReader::BeginLayer(const XmlAttributes& attributes) {
    // Each "Layer" start makes a fresh layer that the following values fill until EndLayer.
    layer_target_ = std::make_unique<FvLayer>();
    if (const std::string* name = FindXmlAttribute(attributes, "Name")) layer_target_->Name = *name;
}

void CInterchangeXmlReader::SetLayerValue(std::string_view name, const std::string& text) {
    FvLayer& layer = *layer_target_;
    // Computed for every name but used only by the four visibility and transparency values.
    const std::int32_t flag = XmlBool(text) ? 1 : 0;
    if (name == "LayerNo") layer.DrawSeq = XmlInt(text);
    if (name == "VisibleAtDesign") layer.VisibleAtDesign = flag;
    if (name == "VisibleAtPrint") layer.VisibleAtPrint = flag;
    if (name == "TransparentAtDesign") layer.TransparentAtDesign = flag;
    if (name == "TransparentAtPrint") layer.TransparentAtPrint = flag;
    if (name == "GridUnit") layer.GridUnit = XmlInt(text);
    if (name == "GridCPI") layer.GridSpacingX = XmlInt(text);
    if (name == "GridLPI") layer.GridSpacingY = XmlInt(text);
    if (name == "PrintDpiX") layer.PrintDpiX = XmlInt(text);
    if (name == "PrintDpiY") layer.PrintDpiY = XmlInt(text);
    if (name == "LayerMode") layer.LayerMode = XmlInt(text);
    if (name == "BackColor") layer.BackColor = XmlColor(text);
    if (name == "GridColor") layer.GridColor = XmlColor(text);
    if (name == "GridType") layer.GridType = XmlInt(text);
    if (name == "GridAttach") layer.GridAttach = XmlInt(text);
}

void CInterchangeXmlReader::EndLayer() {
    // The form takes the layer; the reset leaves no layer target whatever AppendLayer did with the
    // pointer, until the next BeginLayer.
    current_form_->AppendLayer(std::move(layer_target_));
    layer_target_.reset();
}

}  // namespace fv
