// What the end tag of a drawing-object element completes: geometry that
// depends on several children, texts and data collected over pieces, the
// cells of a list, and the embedded picture of a "Picture".

#include <algorithm>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/document/buffers/file_image.h"
#include "engine/model/core/coord_math.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/objects/fv_circle.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/symbols/fv_barcode.h"
#include "engine/model/symbols/fv_pdf417.h"
#include "engine/model/symbols/fv_qr.h"
#include "engine/xmldoc/base64_decoder.h"
#include "engine/xmldoc/xml_object_elements.h"

namespace fv {
namespace {

// The largest data length a QR or PDF417 object may declare.
constexpr std::int32_t kMaxDataLength = 64 * 1024 * 1024;

// The decoded "Data" in a buffer of the declared length (zeros after the
// bytes); data longer than declared is refused, never written beyond it.
void SetSymbolData(ObjectBuild& build, CByteBuffer& data) {
    if (build.collected.empty()) return;
    const std::string bytes = CBase64Decoder().Decode(build.collected);
    if (build.data_length < 0 || build.data_length > kMaxDataLength ||
        bytes.size() > static_cast<std::size_t>(build.data_length))
        ThrowAppException(kMsgUnexpectedFileFormat);
    std::string buffer(static_cast<std::size_t>(build.data_length), '\0');
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    data = CByteBuffer(std::string_view(buffer));
}

}  // namespace

void FinishNothing(ObjectBuild&, ObjectContext&) {}

// Circles and arcs are given by centre and radii; the object keeps its
// anchor at the top-left corner and the far corner opposite.
void FinishCircle(ObjectBuild& build, ObjectContext&) {
    auto& circle = static_cast<FvCircle&>(*build.object);
    circle.StartX = AddCoord(circle.CenterX, -std::int64_t{circle.RadiusX});
    circle.StartY = AddCoord(circle.CenterY, -std::int64_t{circle.RadiusY});
    circle.EndX = AddCoord(circle.CenterX, circle.RadiusX);
    circle.EndY = AddCoord(circle.CenterY, circle.RadiusY);
}

void FinishLabel(ObjectBuild& build, ObjectContext&) { static_cast<FvText&>(*build.object).Text = build.collected; }

void FinishBarcode(ObjectBuild& build, ObjectContext&) {
    auto& barcode = static_cast<FvBarcode&>(*build.object);
    barcode.BarSize.fill(0);
    std::copy(build.bar_sizes.begin(), build.bar_sizes.end(), barcode.BarSize.begin());
    if (!build.collected.empty()) barcode.Data = CBase64Decoder().Decode(build.collected);
}

// The cells read fill the list row by row, each row column by column; a
// list needs a cell for every place.
void FinishList(ObjectBuild& build, ObjectContext&) {
    auto& list = static_cast<FvList&>(*build.object);
    if (list.ListColumns < 0 || list.ListColumns > FvList::kMaxListCount || list.ListRows < 0 ||
        list.ListRows > FvList::kMaxListCount)
        ThrowAppException(kMsgUnexpectedFileFormat);
    const std::size_t places = static_cast<std::size_t>(list.ListColumns) * static_cast<std::size_t>(list.ListRows);
    if (build.cells.size() < places) ThrowAppException(kMsgUnexpectedFileFormat);
    std::size_t next = 0;
    for (int row = 0; row < list.ListRows; ++row)
        for (int column = 0; column < list.ListColumns; ++column) list.SetCell(column, row, build.cells[next++].get());
    build.cells.clear();
}

void FinishQr(ObjectBuild& build, ObjectContext&) { SetSymbolData(build, static_cast<FvQR&>(*build.object).Data); }

void FinishPdf417(ObjectBuild& build, ObjectContext&) {
    SetSymbolData(build, static_cast<FvPdf417&>(*build.object).Data);
}

void SetPictureImage(ObjectBuild& build, std::string_view text, ObjectContext& context) {
    build.collected += text;
    const std::string bytes = CBase64Decoder().Decode(build.collected);
    build.collected.clear();
    std::string path;
    if (context.temp_files == nullptr || !context.temp_files->CreateTempFile(path))
        ThrowAppException(kMsgUnexpectedFileFormat);
    WriteFileImage(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    if (path.empty()) ThrowAppException(kMsgUnexpectedFileFormat);
    auto& picture = static_cast<FvImage&>(*build.object);
    picture.DataSize = static_cast<std::uint32_t>(bytes.size());
    picture.FileName = path;
    picture.SetTempFileList(context.temp_files);
}

}  // namespace fv
