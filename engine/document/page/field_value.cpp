#include "engine/document/page/field_value.h"

#include <string>

#include "engine/document/buffers/file_image.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/properties/property_map.h"
#include "engine/model/properties/property_types.h"

namespace fv {
namespace {

// The bytes of an embedded file read from a document, placed in a new
// temporary file; "" when none can be made.
std::string ExtractFile(const CByteBuffer& bytes, CTempFileList* temp_files) {
    std::string path;
    if (!temp_files || !temp_files->CreateTempFile(path)) return {};
    WriteFileImage(path, bytes.GetData(), bytes.GetData() ? bytes.GetSize() : 0);
    return path;
}

}  // namespace

void CFieldValue::AddToPropertyMap(CPropertyMap& map) {
    CChangeData& change = *Change;
    if (change.code == kPageCodeCellText) return;
    if (change.type == kPropFilePath) {
        if (const auto* bytes = std::get_if<CByteBuffer>(&change.value)) {
            change.value = ExtractFile(*bytes, TempFiles);
            change.type = kPropString;
            change.size = static_cast<std::uint32_t>(std::get<std::string>(change.value).size() + 1);
        }
    }
    // A value read without its data (a record too short for its type) has
    // nothing to apply.
    if (!change.HasValue() && change.type != kPropBuffer) return;
    switch (change.type) {
    case kPropShort:
    case kPropLong:
    case kPropString:
    case kPropFilePath:
    case kPropStringList: map.SetValue(change.code, change.value); break;
    case kPropBuffer: {
        const auto* bytes = std::get_if<CByteBuffer>(&change.value);
        map.SetValue(change.code, bytes && bytes->GetSize() > 0 ? *bytes : CByteBuffer());
        break;
    }
    default: break;
    }
}

}  // namespace fv
