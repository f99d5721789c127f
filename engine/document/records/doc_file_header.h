#pragma once
// CDocFileHeader: the first record of an output document (version 6 as
// written).
//
//   magic            kMagicDocument, or kMagicSpoolDocument for a document
//                    whose user header is the spool-manager kind
//   version          6
//   size             56 + title length + the user header's size field
//   text encoding    0 code page 932, 1 UTF-16 (from version 5; else 0)
//   title            string
//   creation date    8 bytes, an OLE automation date (days since
//                    1899-12-30 with the time as fraction)
//   compressed       1 when the data stream is one Huffman block
//   reserved flag    0 as written
//   page count, form index position, page index position, font table
//                    position (positions in the expanded data stream; the
//                    two index positions come from size fields, not from
//                    the file, and no reader seeks by them)
//   user header      from version 3
//   blank nulls      from version 4
//   glyph map position  from version 6; 0 when there is none

#include <cstdint>
#include <memory>
#include <string>

#include "engine/document/records/doc_user_header.h"
#include "engine/model/serial/archive_types.h"

namespace fv {

class CDocFileHeader {
public:
    static constexpr std::uint32_t kCurrentVersion = 6;

    // Version 6, empty title, created now, everything else 0, normal kind.
    CDocFileHeader();
    virtual ~CDocFileHeader() = default;
    CDocFileHeader(const CDocFileHeader&) = delete;
    CDocFileHeader& operator=(const CDocFileHeader&) = delete;

    // Selects the user-header record and the magic; false (nothing changed)
    // for a kind that is neither normal nor spool manager.
    bool SetKind(std::int32_t kind);
    std::int32_t GetKind() const { return kind_; }
    std::uint32_t GetMagic() const;

    // 56 + title length + the user header's size field (while the header
    // is of version 3 or later).
    std::uint32_t GetSize() const;
    bool IsUtf16() const { return TextEncoding == 1; }

    // Storing writes the fields of the version held (text encoding 0, as
    // written strings are code page 932) with the size field as held.
    // Loading raises CAppException 22011 when the magic is not the kind's,
    // reads the fields the stored version has, and discards what the size
    // field holds beyond the reader's own formula. A short file raises the
    // archive's end-of-file exception.
    void Serialize(CArchive& ar);

    std::uint32_t Version = kCurrentVersion;
    std::uint32_t Size = 0;
    std::uint32_t TextEncoding = 0;
    std::string Title;
    double CreationDate = 0;
    std::uint32_t Compressed = 0;
    std::uint32_t ReservedFlag = 0;
    std::uint32_t PageCount = 0;
    std::uint32_t FormIndexPosition = 0;
    std::uint32_t PageIndexPosition = 0;
    std::uint32_t FontTablePosition = 0;
    std::unique_ptr<CDocUserHeader> UserHeader;
    std::uint32_t BlankNulls = 0;
    std::uint32_t GlyphMapPosition = 0;

private:
    std::int32_t kind_ = kDocumentHeaderNormal;
};

// The OLE automation date of the program's clock's "now".
double CurrentOleDate();

}  // namespace fv
