#pragma once
// CInterchangeDocumentStream: the platform-neutral byte-stream form of a
// whole output document, read and written over an archive. It mirrors the
// native document file record by record with magic numbers of its own, in
// the encodings of the interchange form stream (interchange_stream.h:
// big-endian numbers, UTF-16 strings, colours as 0xFF R G B). These
// operations of the interchange stream live here, beside the document
// classes they fill, because the model's stream sits below them.
//
// Stream:
//   magic           0x7372641A (bytes 73 72 64 1A)
//   header          a record: version, title, creation date (64-bit, the
//                   document's date truncated), flags byte (bit 0
//                   compressed, bit 1 the reserved flag, bit 2 blank
//                   nulls), 3 reserved bytes, page count, form index
//                   offset, page index offset, font table offset
//   page settings   magic 0x7370681A, version, then a record: the mask of
//                   settings given (ChangeFlag bits), printer and device
//                   names, Orientation, PaperSize, eleven shorts (the
//                   resolution along x as a reserved short), PaperName,
//                   DefaultSource, DirectPrint (boolean)
//   form index      magic 0x7366691A, version, count, per form offset, id
//                   and type (three longs), the whole length 16 + 12n
//   page index      magic 0x7370691A, likewise with offset of the page's
//                   directory, page number and form id
//   data section    the rest; one Huffman block when compressed (its
//                   length little-endian, as the codec writes it)
// Data section: the font table (a long and font records), the forms as
// interchange form streams, and per page its value records (value size n,
// object id, property code, the value by its type), its object lists (a
// long key and an object list) and its resource directory (magic
// 0x7364721A, version, form id, count, per entry type, block size and
// offset, the whole length 20 + 12n).
//
// Every count and size read is checked against what is left of the stream
// (or of the record) first: a damaged stream raises CAppException 61728.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/document/records/printer_defaults.h"
#include "engine/model/interchange/interchange_stream.h"

namespace fv {

class CDocFileHeader;
class CDocumentFile;
class CDocumentPage;
class CFieldValue;
class CFormIndex;
class CPageIndex;
class CPageSettings;
class CResourceDirectory;

inline constexpr std::int32_t kInterchangeDocumentMagic = 0x7372641A;
inline constexpr std::int32_t kInterchangePageSettingsMagic = 0x7370681A;
inline constexpr std::int32_t kInterchangeFormIndexMagic = 0x7366691A;
inline constexpr std::int32_t kInterchangePageIndexMagic = 0x7370691A;
inline constexpr std::int32_t kInterchangeDirectoryMagic = 0x7364721A;
// The first four bytes of a native document, read big-endian.
inline constexpr std::int32_t kNativeDocumentFirstLong = 0x1A647263;

// Turns an XML interchange document into an interchange document stream in
// a new file of the list: `result_path` names it ("" when none was
// written) and `error_text` says what failed ("" on success).
using InterchangeXmlReader = std::function<void(platform::archive::File& xml, CTempFileList* temp_files,
                                                std::string& result_path, std::string& error_text)>;

class CInterchangeDocumentStream : public CInterchangeStream {
public:
    // True when the file (read from its start) was read into the document,
    // from an interchange stream or through the XML reader; false for a
    // native document file.
    bool ReadDocument(CArchive& ar, CDocumentFile& document);
    // The whole document: offsets, the four records, the data section
    // (compressed first when the header says so).
    void WriteDocument(CArchive& ar, CDocumentFile& document);

    // The records. Readers append the entries they read.
    StreamBytes ReadDocumentHeader(CArchive& ar, CDocFileHeader& header);  // after the magic
    void WriteDocumentHeader(CArchive& ar, const CDocFileHeader& header);  // with the magic
    StreamBytes ReadPageSettings(CArchive& ar, CPageSettings& settings);
    void WritePageSettings(CArchive& ar, const CPageSettings& settings);
    StreamBytes ReadFormIndex(CArchive& ar, CFormIndex& index);
    void WriteFormIndex(CArchive& ar, const CFormIndex& index);
    StreamBytes ReadPageIndex(CArchive& ar, CPageIndex& index);
    void WritePageIndex(CArchive& ar, const CPageIndex& index);
    StreamBytes ReadResourceDirectory(CArchive& ar, CResourceDirectory& directory);
    void WriteResourceDirectory(CArchive& ar, const CResourceDirectory& directory);

    // One page's values and object lists, then its resource directory,
    // appended to the data section; the page gets its page-index entry.
    void WritePageData(CArchive& ar, CDocumentPage& page, CDocumentFile& document);
    // One value record; reading makes a new change record for the value.
    StreamBytes ReadChangeData(CArchive& ar, CFieldValue& value);
    void WriteChangeData(CArchive& ar, const CFieldValue& value);
    // 12 + the size of the value as this stream writes it.
    StreamBytes ChangeDataSize(const CFieldValue& value);

    // The settings whose bit in the mask is clear from the default printer
    // (or the fixed defaults without one); the reserved short becomes 0.
    void ApplyPrinterDefaults(CPageSettings& settings);
    void ComputeHeaderOffsets(CDocumentFile& document);

    // The default printer's settings (none: no printer).
    void SetDefaultPrinter(const DefaultPrinterSettings* printer) { default_printer_ = printer; }
    // The XML interchange reader; without one an XML document is refused
    // with 61728.
    void SetXmlReader(InterchangeXmlReader reader) { xml_reader_ = std::move(reader); }

private:
    bool ReadStreamBody(CArchive& ar, CDocumentFile& document);

    const DefaultPrinterSettings* default_printer_ = nullptr;
    InterchangeXmlReader xml_reader_;
};

}  // namespace fv
