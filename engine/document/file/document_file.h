#pragma once
// CDocumentFile: an output document, the store on the main road of the
// report engine. The drawing control writes the pages of a job into one
// document; the viewer and the document printer read it back page by page.
//
// A document file is, in this order: the header (CDocFileHeader), the page
// settings (CPageSettings), the form index, the page index, and the data
// stream up to the end of the file, stored as it is or as one Huffman block
// (huffman_codec.h) when the header says compressed. Positions in the
// header, the indexes and the pages count from the start of the expanded
// data stream. Into the data stream are appended the forms (each form root
// as an object record of a form archive, pictures embedded), the pages
// (document_page.h, value_record.h), the font table (a count and the font
// records) and the external-character glyph map (ext_char_map.h).
//
// The whole data stream is held in memory while a document is written or
// read. A file that is not a native document is read again as an
// interchange document (interchange_document.h); every later read of such a
// document goes through the interchange readers. A finished document may be
// wrapped in the password container (encrypted_file.h).
//
// Writing: SetHeaderKind, SetPassword when encrypting, Create, WriteForm
// for each new form and WritePage for each page (a page's form first),
// WriteFontTable, WriteExtCharMap, Close; or Abort after Create. Reading:
// SetHeaderKind, Open, ReadFontTable and ReadPage in any order, Close.
//
// Failures raise CAppException with the engine's messages 22000-22011;
// what a document file says is checked against the file before it is used.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/document/buffers/doc_mem_file.h"
#include "engine/document/file/interchange_document.h"
#include "engine/document/glyphs/ext_char_map.h"
#include "engine/document/page/document_page.h"
#include "engine/document/page/ext_char_collector.h"
#include "engine/document/records/doc_file_header.h"
#include "engine/document/records/document_indexes.h"
#include "engine/document/records/page_settings.h"
#include "engine/model/core/document_password.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/serial/archive_types.h"
#include "platform/archive/disk_file.h"

namespace fv {

class CGlyphSource;
class FvFedObject;

class CDocumentFile {
public:
    enum class Mode { closed, reading, writing };

    // A header of version 6 made now, the page settings at their defaults,
    // empty indexes and data stream, no cached form, closed.
    CDocumentFile();
    virtual ~CDocumentFile();
    CDocumentFile(const CDocumentFile&) = delete;
    CDocumentFile& operator=(const CDocumentFile&) = delete;

    // Settings, made before Create or Open.
    void SetHeaderKind(std::int32_t kind);
    void SetPassword(std::string_view text);
    // The list through which every temporary file of the document is made
    // and deleted (not owned); without one the document keeps its own.
    void SetTempFileList(CTempFileList* list) { temp_files_ = list; }
    void SetWorkDirectory(const std::string& directory) { work_directory_ = directory; }
    void SetCompress(bool compress) { header_->Compressed = compress ? 1 : 0; }
    void SetBlankNulls(bool blank) { header_->BlankNulls = blank ? 1 : 0; }
    void SetEncrypt(bool encrypt) { encrypt_ = encrypt; }
    void SetPrintNotPermitted(bool not_permitted) { print_not_permitted_ = not_permitted; }
    // The job's source of external-character glyphs (not owned).
    void SetGlyphSource(CGlyphSource* source) { glyph_source_ = source; }
    // The reader of XML interchange documents that Open tries on a file
    // that is neither kind of document (engine/xmldoc); without one such a
    // file is refused.
    void SetXmlReader(InterchangeXmlReader reader) { xml_reader_ = std::move(reader); }

    // 0 when a document is open (or the header kind is unknown); else the
    // target is created (or truncated) and an empty document started: 1.
    // A target that cannot be created raises 22000; so does encryption
    // without a valid password, before anything is created.
    int Create(const std::string& path);
    // Appends the form with its pictures embedded and answers its form id;
    // with `collect`, the external characters of its layers visible at print.
    std::int32_t WriteForm(FvFedObject& form, bool collect, const CDocumentFonts* fonts);
    // Appends the page's values, object lists and resource directory and
    // answers its page number; with `collect`, the external characters of
    // the objects whose texts the values set (looked up in `page_form`).
    std::int32_t WritePage(CDocumentPage& page, bool collect, FvFedObject* page_form, const CDocumentFonts* fonts);
    void WriteFontTable(const CDocumentFonts& fonts);
    // Nothing (position 0) when the job made no glyph map.
    void WriteExtCharMap();
    // Writing: finishes the file (compressed, then encrypted, as set) and
    // closes it; a failure to write raises 22000 after everything held is
    // let go (the file then holds what was written before it). Reading:
    // lets go of the document. Closed either way; answers 0.
    int Close();
    // Abandons the document; a file being written is deleted.
    void Abort();

    // 0 when a document is open; else reads the file as a native document or,
    // when that fails, as an interchange document: 1. A file that cannot be
    // opened raises 22002; one that is neither kind of document raises
    // CAppException: the native reading's error (22005 for a file that ends
    // early or holds impossible counts, 22011 for another kind's header) when
    // the file starts as a native document, else the interchange reading's.
    int Open(const std::string& path);
    // Fills the page's maps and object lists and gives it a copy of its
    // form; 22003 for a page number without entry, 22004 for a form id
    // without entry, 22006 for a bad resource directory.
    void ReadPage(CDocumentPage& page, std::int32_t page_number);
    // The document's fonts from its font table (none below header version 2).
    void ReadFontTable();
    // Reads or writes the whole file in the order above.
    void Serialize(CArchive& ar);

    // Starts an empty interchange data stream for a document that will be
    // written with CInterchangeDocumentStream::WriteDocument.
    void BeginInterchangeData();

    Mode GetMode() const { return mode_; }
    bool IsOpen() const { return open_; }
    bool IsInterchange() const { return interchange_; }
    std::int32_t GetKind() const { return kind_; }
    std::int32_t GetPageCount() const { return static_cast<std::int32_t>(page_index_.Entries.size()); }
    CDocFileHeader& Header() { return *header_; }
    CPageSettings& PageSettings() { return *page_settings_; }
    CFormIndex& FormIndex() { return form_index_; }
    CPageIndex& PageIndex() { return page_index_; }
    CDocMemFile& DataStream() { return data_; }
    const CDocumentFonts& Fonts() const { return fonts_; }
    CExtCharMap* GetExtCharMap() const { return ext_char_map_.get(); }
    CTempFileList* GetTempFileList();
    const std::string& GetWorkDirectory() const { return work_directory_; }
    // The form of the page read last (null before any).
    const FvFedObject* GetCachedForm() const { return cached_form_.get(); }
    std::int32_t GetCachedFormId() const { return cached_form_id_; }

    // The data archive: ended (flushed) and started again at the end of the
    // data stream for writing, answering that position; or at a position
    // for reading (22006 unless it lies within the stream).
    std::uint32_t AppendPosition();
    CArchive& SeekForReading(std::uint32_t position);
    CArchive& DataArchive() { return *archive_; }
    void EndDataArchive();

    // The data stream as the last part of a file (of either form): read
    // from the rest of the archive in blocks of 1,000,000 bytes and expanded
    // when the header says compressed; written compressed first when it
    // says so.
    void ReadDataStream(CArchive& ar);
    void WriteDataStream(CArchive& ar);

    // Huffman-expands (22009) or compresses (22010) the data stream in
    // place, through temporary files; the expansion reads a byte-swapped
    // length for an interchange document.
    void ExpandData();
    void CompressData();

private:
    void StartDataArchive(CArchive::Mode mode);
    void ReleaseData();
    // A new header of the document's kind, page settings, indexes and data
    // stream, before a document is read.
    void ResetRecords();
    void ReadNative(platform::archive::DiskFile& file);
    void LoadPageForm(std::int32_t form_id);
    void ReadPageEntries(CDocumentPage& page, const CResourceDirectory& directory);
    void ReadObjectList(CDocumentPage& page, const CResourceEntry& entry);
    void Finish();
    std::string NewTempFile();

    Mode mode_ = Mode::closed;
    bool open_ = false;
    std::int32_t kind_ = kDocumentHeaderNormal;
    std::unique_ptr<CDocFileHeader> header_;
    std::unique_ptr<CPageSettings> page_settings_;  // its owner is the header
    CFormIndex form_index_;
    CPageIndex page_index_;
    std::string target_path_;
    std::unique_ptr<platform::archive::DiskFile> target_;
    std::string work_path_;  // the plain document when encrypting
    std::unique_ptr<platform::archive::DiskFile> work_file_;
    CDocMemFile data_;
    std::unique_ptr<CArchive> archive_;
    bool interchange_ = false;
    std::string work_directory_;
    CTempFileList* temp_files_ = nullptr;
    std::unique_ptr<CTempFileList> own_temp_files_;
    bool encrypt_ = false;
    DocumentPassword password_;
    bool print_not_permitted_ = false;
    std::unique_ptr<CExtCharMap> ext_char_map_;
    CGlyphSource* glyph_source_ = nullptr;
    InterchangeXmlReader xml_reader_;
    std::int32_t cached_form_id_ = -1;
    std::unique_ptr<FvFedObject> cached_form_;
    CDocumentFonts fonts_;
};

}  // namespace fv
