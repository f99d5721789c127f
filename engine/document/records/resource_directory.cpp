#include "engine/document/records/resource_directory.h"

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/document/records/document_string.h"
#include "engine/document/records/record_magic.h"
#include "engine/model/serial/tagged_chunk.h"

namespace fv {

void CResourceDirectory::Serialize(CArchive& ar) {
    if (ar.is_storing()) {
        ar.write_u32(kMagicResourceDirectory);
        ar.write_u32(Version);
        ar.write_i32(FormId);
        ar.write_u32(static_cast<std::uint32_t>(Entries.size()));
        for (const CResourceEntry& e : Entries) {
            ar.write_i32(e.Type);
            ar.write_i32(e.Length);
            ar.write_i32(e.Position);
        }
        if (Version >= 2) ar.write_u32(GetSize());
        return;
    }
    if (ar.read_u32() != kMagicResourceDirectory) ThrowAppException(kMsgBadDocumentData);
    Version = ar.read_u32();
    FormId = ar.read_i32();
    const std::uint32_t count = ReadElementCount(ar, 12);
    Entries.assign(count, {});
    for (CResourceEntry& e : Entries) {
        e.Type = ar.read_i32();
        e.Length = ar.read_i32();
        e.Position = ar.read_i32();
    }
    if (Version >= 2) SkipRecordSurplus(ar, ar.read_u32(), GetSize());
}

}  // namespace fv
