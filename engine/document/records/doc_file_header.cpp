/*
 * Writes and reads the first record of a document. The constructor stamps the creation date from
 * the clock and attaches a normal user header. SetKind swaps the user header and with it the
 * magic, so it must be called before loading a spool-manager document, because loading checks the
 * magic against the kind. Loading reads the fields present in the stored version and then skips
 * any surplus. IsUtf16, taken from the text encoding just read, tells later record readers how
 * strings are stored.
 */
#include "engine/document/records/doc_file_header.h"

#include <chrono>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/document/records/document_string.h"
#include "engine/document/records/record_magic.h"
#include "platform/clock/clock.h"

namespace fv {

double CurrentOleDate() {
    using namespace std::chrono;
    const platform::clock::DateTime now = platform::clock::now();
    // Day 0 of the OLE date scale. 1900-01-01 at 12:00 gives 2.5.
    constexpr sys_days kOleEpoch = year{1899} / December / 30;
    const auto days = (sys_days(now.date()) - kOleEpoch).count();
    // Seconds of the day divided by 86400 give the fraction, so 06:00:00 adds 0.25; fractions of a
    // second are dropped.
    return static_cast<double>(days) + (now.hour * 3600 + now.minute * 60 + now.second) / 86400.0;
}

CDocFileHeader::CDocFileHeader()
    : CreationDate(CurrentOleDate()), UserHeader(CDocUserHeader::Make(kDocumentHeaderNormal)) {}

// Make is checked before anything is assigned, so an unknown kind leaves the kind and the header
// as they were.
bool CDocFileHeader::SetKind(std::int32_t kind) {
    auto user_header = CDocUserHeader::Make(kind);
    if (!user_header) return false;
    kind_ = kind;
    UserHeader = std::move(user_header);
    return true;
}

std::uint32_t CDocFileHeader::GetMagic() const {
    return kind_ == kDocumentHeaderSpoolManager ? kMagicSpoolDocument : kMagicDocument;
}

std::uint32_t CDocFileHeader::GetSize() const {
    // The user header is counted only from version 3, the same versions that serialize it;
    // UserHeader must not be null.
    return 56 + DocumentStringLength(Title) + (Version >= 3 ? UserHeader->GetSize() : 0);
}

void CDocFileHeader::Serialize(CArchive& ar) {
    if (ar.is_storing()) {
        ar.write_u32(GetMagic());
        ar.write_u32(Version);
        ar.write_u32(Size);
        if (Version >= 5) ar.write_u32(0);  // written strings are always code page 932
        WriteDocumentString(ar, Title);
        ar.write_f64(CreationDate);
        // The read loop lists the same six fields in the same order.
        for (std::uint32_t value :
             {Compressed, ReservedFlag, PageCount, FormIndexPosition, PageIndexPosition, FontTablePosition})
            ar.write_u32(value);
        if (Version >= 3) UserHeader->Serialize(ar);
        if (Version >= 4) ar.write_u32(BlankNulls);
        if (Version >= 6) ar.write_u32(GlyphMapPosition);
        return;
    }
    // Compared with the magic of the kind set before loading.
    if (ar.read_u32() != GetMagic()) ThrowAppException(kMsgIllegalFormat);
    Version = ar.read_u32();
    Size = ar.read_u32();
    // Must be read before the title, whose width depends on it.
    TextEncoding = Version >= 5 ? ar.read_u32() : 0;
    SizeCorrection correction;
    // Collects how far the title's code page length differs from its stored count.
    Title = ReadDocumentString(ar, IsUtf16(), correction);
    CreationDate = ar.read_f64();
    for (std::uint32_t* value :
         {&Compressed, &ReservedFlag, &PageCount, &FormIndexPosition, &PageIndexPosition, &FontTablePosition})
        *value = ar.read_u32();
    if (Version >= 3) UserHeader->Serialize(ar);
    BlankNulls = Version >= 4 ? ar.read_u32() : 0;
    GlyphMapPosition = Version >= 6 ? ar.read_u32() : 0;
    // A title of one UTF-16 unit that takes 2 code page bytes gives correction +1. The size field,
    // which counted 1, then balances against GetSize, which counts 2.
    SkipRecordSurplus(ar, std::int64_t{Size} + correction.bytes, GetSize());
}

}  // namespace fv
