// The URL step of the page output: every field object whose URL is set
// gets the downloaded content for this page (a text, list cells, a
// picture, PDF417 or QR data), and its URL is cleared so that the next
// page loads nothing unless the host sets it again. A URL that cannot be
// fetched leaves its object as it was.

#include "controls/draw/url_data.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "controls/draw/fv_draw_ctrl.h"
#include "engine/automation/cx_object.h"
#include "engine/automation/cx_objects.h"
#include "engine/automation/cx_pdf417.h"
#include "engine/automation/cx_qr.h"
#include "engine/model/core/csv_splitter.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/form/fv_object.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/properties/property_map.h"
#include "platform/log/log.h"
#include "platform/net/download.h"
#include "platform/text/cp932.h"

namespace fv {

namespace pa = platform::automation;

namespace {

// The property code under which an image field takes its picture file's path.
constexpr std::uint16_t kCodeFileName = 69;
// The data-type value at which a PDF417 or QR symbol takes a file name in place of the file's
// bytes.
constexpr std::int32_t kDataTypeFileName = 1;

void Log(const std::string& text) { platform::log::write("FvDraw", "URL data: " + text); }

// Only these kinds of object get downloaded content. Every other object is skipped and keeps its
// URL.
bool TakesUrlData(int type) {
    switch (type) {
    case kObjectTypeData:
    case kObjectTypeTextField:
    case kObjectTypeBarcode:
    case kObjectTypeList:
    case kObjectTypeImageField:
    case kObjectTypePdf417:
    case kObjectTypeQR: return true;
    default: return false;
    }
}

// The downloaded bytes; nothing when the file cannot be read.
std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened sets failbit without eofbit, so nothing is returned. An empty
    // file that can be read gives an empty string instead.
    if (!in && !in.eof()) return std::nullopt;
    return bytes;
}

pa::Variant BytesOf(const std::string& bytes) {
    return pa::Variant::bytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Downloaded bytes as a text: code page 932 up to the first zero byte.
std::string TextOf(const std::string& bytes) { return platform::text::from_cp932(bytes.substr(0, bytes.find('\0'))); }

}  // namespace

bool DownloadUrlToFile(CTempFileList& temp_files, std::string& local_path, const std::string& url) {
    if (url.empty()) return false;
    // A path the caller gives is used as it is. Only an empty path takes a new temporary file, and
    // that file's path is written back so the caller can read it.
    if (local_path.empty() && !temp_files.CreateTempFile(local_path)) {
        Log("no temporary file for " + url);
        return false;
    }
    platform::net::DownloadRequest request;
    request.url = url;
    // Only DownloadError is caught, logged and turned into false. Any other exception goes on to
    // the caller.
    try {
        platform::net::download_to_file(request, local_path);
        return true;
    } catch (const platform::net::DownloadError& e) {
        Log(e.what());
        return false;
    }
}

// Joins lines separated by CRLF into one comma-separated line, splits it once, and fills the cells
// row by row until the cells or the fields run out. For example, "a,b\r\nc" on a list of 2 columns
// becomes "a,b,c": row 0 gets a and b, and row 1, column 0 gets c. A lone CR or LF stays as a
// character.
void CFvDrawCtrl::FillListFromCsvText(const std::string& text, CXObject& list) {
    std::string line;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "\r\n") == 0) {
            line += ',';
            ++at;
        } else {
            line += text[at];
        }
    }
    CCsvSplitter splitter;
    const int count = splitter.Split(line);
    // LoadUrlData calls this only for objects whose type is the list type, which this cast relies
    // on.
    const auto& cells = static_cast<FvList&>(*list.Object());
    int field = 0;
    for (int row = 0; row < cells.ListRows && field < count; ++row)
        for (int column = 0; column < cells.ListColumns && field < count; ++column, ++field)
            list.SetListText(column, row, pa::Variant(splitter.GetField(static_cast<std::size_t>(field)).text));
}

// In this one case LoadUrlData is not run, so the URLs stay on the objects and are not replaced by
// downloaded content.
void CFvDrawCtrl::DownloadPageUrlData(CXForm& form, CTempFileList& files) {
    if (!url_embed_xml_ && output_ == folOutputOption && plugin_host_.GetOptionId() == kPluginTakesUrls) return;
    LoadUrlData(form, files);
}

void CFvDrawCtrl::LoadUrlData(CXForm& form, CTempFileList& temp_files) {
    CXObjects* objects = form.ObjectsCollection();
    if (objects == nullptr) return;
    // Walks a copy of the wrappers, so setting texts and URLs during the loop does not change the
    // sequence being walked.
    for (const auto& wrapper : std::vector<Ref<CXObject>>(objects->Wrappers())) {
        FvObject* object = wrapper ? wrapper->Object() : nullptr;
        if (object == nullptr || !TakesUrlData(object->GetObjectType())) continue;
        try {
            const std::string url = wrapper->URL();
            std::string path;
            // An empty URL makes this false, so the object keeps its content. Its URL is still
            // cleared below.
            if (DownloadUrlToFile(temp_files, path, url)) {
                switch (object->GetObjectType()) {
                case kObjectTypeImageField:
                    // An image field takes the downloaded file's path, not its bytes. The file
                    // stays in the list of temp_files.
                    wrapper->WriteProperty(kCodeFileName, CPropertyMap(kCodeFileName, path));
                    break;
                case kObjectTypePdf417:
                case kObjectTypeQR: {
                    const auto bytes = ReadWhole(path);
                    // Throwing sends a download that cannot be read to the log below, so no empty
                    // data is set.
                    if (!bytes) throw std::runtime_error("cannot read " + path);
                    // The data as the symbol's data type says: the file's
                    // name, or its bytes.
                    if (object->GetObjectType() == kObjectTypePdf417) {
                        const auto pdf = wrapper->FvPdf417();
                        // Without the symbol's automation object nothing is set. The break leaves
                        // the switch, and the URL is still cleared.
                        if (!pdf) break;
                        if (pdf->DataType() == kDataTypeFileName)
                            pdf->SetData(pa::Variant(path));
                        else
                            pdf->SetData(BytesOf(*bytes));
                    } else {
                        const auto qr = wrapper->FvQR();
                        if (!qr) break;
                        if (qr->DataType() == kDataTypeFileName)
                            qr->SetData(pa::Variant(path));
                        else
                            qr->SetData(BytesOf(*bytes));
                    }
                    break;
                }
                default: {
                    const auto bytes = ReadWhole(path);
                    if (!bytes) throw std::runtime_error("cannot read " + path);
                    // A list takes the text as CSV cells. Every other object takes the whole text,
                    // up to the first zero byte.
                    if (object->GetObjectType() == kObjectTypeList)
                        FillListFromCsvText(TextOf(*bytes), *wrapper);
                    else
                        wrapper->SetText(pa::Variant(TextOf(*bytes)));
                    break;
                }
                }
            }
        } catch (const std::exception& e) {
            // A failure of one object is logged and the loop goes on, so the other objects still
            // get their data.
            Log(object->Name + " does not take its data: " + e.what());
        }
        // The URL is cleared whether or not the download worked. This has its own try, so a
        // failure to clear is only logged.
        try {
            wrapper->SetURL(std::string());
        } catch (const std::exception& e) {
            Log(object->Name + ": its URL cannot be cleared: " + e.what());
        }
    }
}

}  // namespace fv
