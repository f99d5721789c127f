/*
 * Stores or loads a CResourceDirectory through one archive, depending on is_storing(). Both
 * directions walk each entry's Fields(), so the three ints keep one order. From version 2 a size
 * follows, and loading passes it with GetSize() to SkipRecordSurplus.
 */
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
        // Each entry is taken by copy because Fields() is non-const.
        for (CResourceEntry e : Entries)
            for (const std::int32_t* field : e.Fields()) ar.write_i32(*field);
        if (Version >= 2) ar.write_u32(GetSize());
        return;
    }
    if (ar.read_u32() != kMagicResourceDirectory) ThrowAppException(kMsgBadDocumentData);
    Version = ar.read_u32();
    FormId = ar.read_i32();
    // 12 is the number of bytes stored per entry, which is three int32 values.
    const std::uint32_t count = ReadElementCount(ar, 12);
    Entries.assign(count, {});
    for (CResourceEntry& e : Entries)
        for (std::int32_t* field : e.Fields()) *field = ar.read_i32();
    if (Version >= 2) SkipRecordSurplus(ar, ar.read_u32(), GetSize());
}

}  // namespace fv
