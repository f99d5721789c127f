// URL data of objects: fetched while a form is defined (it becomes the
// object's data) or in an "UpdateObject" (it becomes the object's page
// value), and list data spread over a list's cells.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/document/page/document_page.h"
#include "engine/model/core/csv_splitter.h"
#include "engine/model/interchange/interchange_text.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "engine/xmldoc/interchange_xml_reader.h"
#include "engine/xmldoc/url_download.h"
#include "platform/log/log.h"
#include "platform/text/cp932.h"

namespace fv {
namespace {

// The DataType given to QR and PDF417 objects whose data is set below from fetched bytes.
constexpr std::int32_t kDataTypeBytes = 0;

// The fetched file's bytes; nothing when it cannot be read or is too large.
std::optional<std::string> ReadFetched(const std::string& path) {
    std::error_code error;
    // With an error_code, file_size reports failure instead of throwing; a file that cannot be
    // sized or is above kMaxUrlDataBytes is refused before anything is read.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxUrlDataBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A read that stops short yields fewer bytes than file_size reported, so a partly read file is
    // dropped rather than used in part.
    if (in.bad() || bytes.size() != size) return std::nullopt;
    return bytes;
}

// The fetched bytes as a text: code page 932 up to the first zero byte.
std::string TextOf(const std::string& bytes) { return platform::text::from_cp932(bytes.substr(0, bytes.find('\0'))); }

// The change's stated length is the byte count, and its type comes from GetPropertyType for the
// given code.
std::unique_ptr<CChangeData> BytesChange(std::uint16_t code, const std::string& bytes) {
    return std::make_unique<CChangeData>(code, GetPropertyType(code), static_cast<std::uint32_t>(bytes.size()),
                                         CByteBuffer(std::string_view(bytes)));
}

}  // namespace

// Nothing is stored when there is no page_. The stated length is 4 plus 2 per interchange unit, so
// a text of 3 units gives 10.
void CInterchangeXmlReader::StoreObjectText(std::int32_t key, std::uint16_t code, const std::string& text) {
    if (!page_) return;
    auto change = std::make_unique<CChangeData>(code, kPropString,
                                                static_cast<std::uint32_t>(4 + 2 * InterchangeUnitCount(text)), text);
    StoreChange(page_->ObjectValues, key, std::move(change));
}

// Returns false when the download fails, when the fetched bytes cannot be used or when the mode is
// unknown. The object modes write into the target's own fields. The value modes store a change in
// the page's ObjectValues under the object's SeqNo; without a page_ they store nothing but still
// return true. The target is cast by mode without a check, so the caller must pass an object of
// the type that mode names.
bool CInterchangeXmlReader::LoadUrlData(const std::string& url, int mode, FvObject& target) {
    std::string path;
    if (DownloadUrl(url, *temp_files_, path) != UrlFetch::kFetched) return false;
    const std::optional<std::string> bytes = ReadFetched(path);
    if (!bytes) {
        platform::log::write("XML document", "the data fetched from " + url + " cannot be used");
        return false;
    }
    const std::int32_t key = target.SeqNo;
    switch (mode) {
    case kUrlBarcodeData: static_cast<FvBarcode&>(target).Data = *bytes; break;
    case kUrlPictureField: {
        auto& field = static_cast<FvImageField&>(target);
        field.DataSize = static_cast<std::uint32_t>(bytes->size());
        // A picture field keeps the fetched file's path and size, not its bytes.
        field.FileName = path;
        break;
    }
    case kUrlQr: {
        auto& qr = static_cast<FvQR&>(target);
        qr.Data = CByteBuffer(std::string_view(*bytes));
        qr.DataType = kDataTypeBytes;
        break;
    }
    case kUrlPdf417:
    case kUrlMacroPdf: {
        auto& pdf = static_cast<FvPdf417&>(target);
        pdf.Data = CByteBuffer(std::string_view(*bytes));
        pdf.DataType = kDataTypeBytes;
        break;
    }
    case kUrlList:
    // Both list modes go through ApplyListData, which stores each cell's text as a page value.
    case kUrlListValue: ApplyListData(TextOf(*bytes), static_cast<FvList&>(target)); break;
    case kUrlDataField:
    case kUrlDataFieldValue:
    case kUrlTextField:
    case kUrlTextFieldValue: StoreObjectText(key, FvText::kPropCodeValue, TextOf(*bytes)); break;
    case kUrlBarcodeValue:
        // These value modes store the raw bytes, not a decoded text.
        if (page_) StoreChange(page_->ObjectValues, key, BytesChange(3050, *bytes));
        break;
    case kUrlPictureFieldValue:
        if (page_) StoreChange(page_->ObjectValues, key, BytesChange(69, *bytes));
        break;
    case kUrlQrValue:
        if (page_) StoreChange(page_->ObjectValues, key, BytesChange(3106, *bytes));
        break;
    case kUrlPdf417Value:
    case kUrlMacroPdfValue:
        if (page_) StoreChange(page_->ObjectValues, key, BytesChange(3019, *bytes));
        break;
    default: return false;
    }
    return true;
}

// Each CR LF pair becomes a comma, so all lines join into one CSV record; a lone CR or LF stays in
// the text. The fields then fill the cells row by row, left to right, until the fields or the
// cells run out. With 2 columns, "a,b\r\nc" gives row 0 "a" and "b" and row 1 "c"; fields beyond
// the last cell are dropped.
void CInterchangeXmlReader::ApplyListData(std::string_view text, FvList& list) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "\r\n") == 0) {
            line += ',';
            ++at;
        } else {
            line += text[at];
        }
    }
    CCsvSplitter splitter;
    const auto count = static_cast<std::size_t>(splitter.Split(line));
    std::size_t next = 0;
    for (int row = 0; row < list.ListRows && next < count; ++row)
        for (int column = 0; column < list.ListColumns && next < count; ++column) {
            const std::string& field = splitter.GetField(next++).text;
            // A position without a cell still uses up its field, so the later fields keep their
            // places.
            if (const FvData* cell = list.GetCell(column, row))
                StoreObjectText(cell->SeqNo, FvText::kPropCodeValue, field);
        }
}

}  // namespace fv
