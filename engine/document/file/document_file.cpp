// The document file as a whole: creating, finishing, abandoning and opening
// it, its records in file order, and its data stream.

#include "engine/document/file/document_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/document/codec/huffman_codec.h"
#include "engine/document/crypto/encrypted_file.h"
#include "engine/document/file/interchange_document.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_font_desc.h"

namespace fv {
namespace {

using platform::archive::DiskFile;
using platform::archive::File;
using platform::archive::FileException;

// Block size for copying a file into a stream, and for reading the data stream from an archive;
// ReadDataStream stops at the first read that fills less than one block.
constexpr std::size_t kCopyBlock = 1000000;
constexpr std::size_t kArchiveBuffer = 1 << 16;
// A Huffman block expands to at most 8 bytes per byte unless it holds one
// repeated byte; a document's data stream is never that beyond a few bytes.
constexpr std::uint64_t kExpansionSlack = 1 << 20;

// The system's message for a failed file operation (at most 512 characters).
std::string SystemMessage(const FileException& error) {
    // An error code of 0 gives an empty message; Close then falls back to the exception's own
    // text.
    const char* text = error.error() != 0 ? std::strerror(error.error()) : "";
    return std::string(text).substr(0, 512);
}

// A native document's failure as the engine's error: a damaged file that
// ends early or holds impossible counts is a bad document format.
[[noreturn]] void RethrowAsDocumentError(const std::exception_ptr& error) {
    // Engine errors pass through unchanged. Any other std::exception, such as a read past the end
    // of a damaged file, becomes kMsgDocumentFormat.
    try {
        std::rethrow_exception(error);
    } catch (const CAppException&) {
        throw;
    } catch (const std::exception&) {
        ThrowAppException(kMsgDocumentFormat);
    }
}

// Temporary files that are deleted through the list when the work is done.
class TempFiles {
public:
    // The destructor removes every path made here through the list, so ExpandData and CompressData
    // lose their temporary files on any exit, a throw included.
    explicit TempFiles(CTempFileList& list) : list_(list) {}
    ~TempFiles() {
        for (const std::string& path : paths_) list_.RemoveTempFile(path);
    }
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;

    // "" when no file could be made.
    std::string Make(const std::string& directory) {
        std::string path;
        // An empty directory is passed as null.
        if (!list_.CreateTempFile(path, directory.empty() ? nullptr : &directory)) return {};
        paths_.push_back(path);
        return path;
    }

private:
    CTempFileList& list_;
    std::vector<std::string> paths_;
};

// Writes the whole memory stream, through CopyTo's callback, into a new file at `path`.
void WriteWholeFile(const std::string& path, const CDocMemFile& data) {
    DiskFile file(path, DiskFile::Mode::create);
    data.CopyTo([&](const char* bytes, std::size_t size) { file.write(bytes, size); });
}

// Appends the file to `target` at its current position until a read returns 0. The callers empty
// the target first, so the file's bytes replace what it held.
void AppendWholeFile(File& target, const std::string& path) {
    DiskFile file(path, DiskFile::Mode::read);
    std::vector<char> block(kCopyBlock);
    for (std::size_t got; (got = file.read(block.data(), block.size())) > 0;) target.write(block.data(), got);
}

}  // namespace

// Runs before ResetRecords makes the first header, so the header takes the default kind_.
CDocumentFile::CDocumentFile() {
    RegisterModelClasses();
    ResetRecords();
}

// A document still being written when it is destroyed is aborted, and its target deleted.
CDocumentFile::~CDocumentFile() {
    if (open_) Abort();
}

// The new header takes kind_, plus the Compressed and BlankNulls flags of the header it replaces.
// SetCompress and SetBlankNulls, made before Open or BeginInterchangeData, therefore survive the
// reset. The data stream, its archive and the interchange flag are cleared.
void CDocumentFile::ResetRecords() {
    auto header = std::make_unique<CDocFileHeader>();
    header->SetKind(kind_);
    if (header_) {
        header->Compressed = header_->Compressed;
        header->BlankNulls = header_->BlankNulls;
    }
    header_ = std::move(header);
    page_settings_ = std::make_unique<CPageSettings>();
    // The new settings must point at the new header, not the one just destroyed.
    page_settings_->Owner = header_.get();
    form_index_ = {};
    page_index_ = {};
    ReleaseData();
    interchange_ = false;
}

// kind_ is kept as well, so every later ResetRecords builds headers of this kind.
void CDocumentFile::SetHeaderKind(std::int32_t kind) {
    kind_ = kind;
    header_->SetKind(kind);
}

void CDocumentFile::SetPassword(std::string_view text) {
    password_.Clear();
    password_.Set(text, false);
}

// A list given through SetTempFileList wins. Otherwise one list is made on first use, built with
// the address of work_directory_, and returned on every later call.
CTempFileList* CDocumentFile::GetTempFileList() {
    if (temp_files_) return temp_files_;
    if (!own_temp_files_) own_temp_files_ = std::make_unique<CTempFileList>(&work_directory_);
    return own_temp_files_.get();
}

// ---- the data stream and its archive ----------------------------------------

void CDocumentFile::StartDataArchive(CArchive::Mode mode) {
    // The archive reads or writes data_ from the stream's current position, so callers seek, or
    // end the previous archive, first.
    archive_ = std::make_unique<CArchive>(data_, mode, kArchiveBuffer);
}

void CDocumentFile::EndDataArchive() {
    if (!archive_) return;
    // Closing flushes the archive's buffered bytes into data_; without an archive this does
    // nothing.
    archive_->close();
    archive_.reset();
}

void CDocumentFile::ReleaseData() {
    // abort drops any buffered bytes instead of flushing them, since the stream is emptied next.
    if (archive_) archive_->abort();
    archive_.reset();
    data_.Release();
}

// Ending the archive first flushes pending writes, so the end seen is the true end. Example: after
// 100 bytes have been written from 0, this answers 100, and the new archive writes at 100. Ends
// beyond INT32_MAX raise kMsgOverflow, because the indexes store positions as int32.
std::uint32_t CDocumentFile::AppendPosition() {
    EndDataArchive();
    const std::uint64_t end = data_.seek(0, File::Origin::end);
    if (end > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) ThrowAppException(kMsgOverflow);
    StartDataArchive(CArchive::Mode::store);
    return static_cast<std::uint32_t>(end);
}

CArchive& CDocumentFile::SeekForReading(std::uint32_t position) {
    EndDataArchive();
    // A position equal to the length is accepted; it reads as an empty rest of the stream.
    if (position > data_.length() || data_.seek(position, File::Origin::begin) != position)
        ThrowAppException(kMsgBadDocumentData);
    StartDataArchive(CArchive::Mode::load);
    return *archive_;
}

std::string CDocumentFile::NewTempFile() {
    std::string path;
    const std::string* directory = work_directory_.empty() ? nullptr : &work_directory_;
    // The result of CreateTempFile is not checked here; Create treats an empty path as the
    // failure.
    GetTempFileList()->CreateTempFile(path, directory);
    return path;
}

// The stream goes out to one temporary file and is expanded into a second. The result then
// replaces the stream. Codec failures, missing temporary files and file errors all raise
// kMsgUncompress.
void CDocumentFile::ExpandData() {
    EndDataArchive();
    const std::uint64_t compressed = data_.length();
    try {
        TempFiles temp(*GetTempFileList());
        const std::string source = temp.Make(work_directory_), target = temp.Make(work_directory_);
        if (source.empty() || target.empty()) ThrowAppException(kMsgUncompress);
        WriteWholeFile(source, data_);
        // The expanded size is capped. Example: 1000 compressed bytes allow 8000 + 1,048,576 =
        // 1,056,576 bytes, never more than kNoLimit.
        const std::uint64_t limit = std::min<std::uint64_t>(8 * compressed + kExpansionSlack, CHuffmanCodec::kNoLimit);
        if (CHuffmanCodec().ExpandFile(target, source, interchange_, limit) != CHuffmanCodec::kDone)
            ThrowAppException(kMsgUncompress);
        // Releasing first makes the expanded bytes replace the compressed ones instead of
        // following them.
        ReleaseData();
        AppendWholeFile(data_, target);
    } catch (const FileException&) {
        ThrowAppException(kMsgUncompress);
    }
    // Rewound so that reading starts at position 0 of the expanded stream.
    data_.seek(0, File::Origin::begin);
}

void CDocumentFile::CompressData() {
    EndDataArchive();
    try {
        TempFiles temp(*GetTempFileList());
        const std::string source = temp.Make(work_directory_), target = temp.Make(work_directory_);
        if (source.empty() || target.empty()) ThrowAppException(kMsgCompress);
        WriteWholeFile(source, data_);
        // Unlike the expansion, the compression runs with no size limit.
        if (CHuffmanCodec().CompressFile(target, source) != CHuffmanCodec::kDone) ThrowAppException(kMsgCompress);
        ReleaseData();
        AppendWholeFile(data_, target);
    } catch (const FileException&) {
        ThrowAppException(kMsgCompress);
    }
    data_.seek(0, File::Origin::begin);
}

// ---- the file in order -------------------------------------------------------

void CDocumentFile::Serialize(CArchive& ar) {
    // The records go in file order. Reading and writing share this one sequence, so the two sides
    // cannot drift apart.
    header_->Serialize(ar);
    // Re-pointed before the page settings are read or written, so they always refer to the current
    // header.
    page_settings_->Owner = header_.get();
    page_settings_->Serialize(ar);
    form_index_.Serialize(ar);
    page_index_.Serialize(ar);
    // The data stream comes last because it runs to the end of the file.
    if (ar.is_storing())
        WriteDataStream(ar);
    else
        ReadDataStream(ar);
}

void CDocumentFile::WriteDataStream(CArchive& ar) {
    EndDataArchive();
    // Compression happens in place, so from here on data_ holds the compressed bytes.
    if (header_->Compressed) CompressData();
    data_.CopyTo([&](const char* bytes, std::size_t size) { ar.write_bytes(bytes, size); });
}

void CDocumentFile::ReadDataStream(CArchive& ar) {
    ReleaseData();
    std::vector<char> block(kCopyBlock);
    // Reading goes on while each read fills a whole block. Example: 2,500,000 bytes take three
    // reads (1,000,000, 1,000,000, 500,000). Exactly 1,000,000 bytes take a second read that
    // returns 0 and writes nothing.
    for (std::size_t got = kCopyBlock; got == kCopyBlock;) {
        got = ar.read_some(block.data(), block.size());
        data_.write(block.data(), got);
    }
    if (header_->Compressed) ExpandData();
}

// ---- writing -----------------------------------------------------------------

int CDocumentFile::Create(const std::string& path) {
    // The kind is checked with CDocUserHeader::Make before anything is created.
    if (open_ || !CDocUserHeader::Make(kind_)) return 0;
    if (encrypt_ && !password_.IsValidPassword())
        ThrowAppException(kMsgCreateDocumentFile, path, "the document password is not valid");
    target_path_ = path;
    try {
        // When encrypting, the plain document goes to a temporary work file, and Finish enciphers
        // that file into the target.
        target_ = std::make_unique<DiskFile>(path, DiskFile::Mode::create);
        if (encrypt_) {
            work_path_ = NewTempFile();
            if (work_path_.empty())
                throw FileException(FileException::Cause::generic, 0, path, "no temporary file for the document");
            work_file_ = std::make_unique<DiskFile>(work_path_, DiskFile::Mode::create);
        }
    } catch (const FileException& error) {
        // Closes the target on failure. The work file is not made once creating the target throws.
        target_.reset();
        ThrowAppException(kMsgCreateDocumentFile, path, SystemMessage(error));
    }
    mode_ = Mode::writing;
    ReleaseData();
    // Writing starts with an empty stream and an archive at its position 0.
    StartDataArchive(CArchive::Mode::store);
    open_ = true;
    return 1;
}

void CDocumentFile::BeginInterchangeData() {
    ResetRecords();
    // Set after ResetRecords, which clears the flag.
    interchange_ = true;
    StartDataArchive(CArchive::Mode::store);
}

void CDocumentFile::Finish() {
    CDocFileHeader& header = *header_;
    // Sizes are computed before anything is written. The form index follows the header and page
    // settings, and the page index follows the form index. Example: a header of 200 bytes,
    // settings of 100 and a form index of 36 give positions 300 and 336.
    header.Size = header.GetSize();
    page_settings_->Size = page_settings_->GetSize();
    header.FormIndexPosition = header.Size + page_settings_->Size;
    header.PageIndexPosition = header.FormIndexPosition + form_index_.GetSize();
    header.PageCount = static_cast<std::uint32_t>(page_index_.Entries.size());
    DiskFile& out = encrypt_ ? *work_file_ : *target_;
    {
        CArchive ar(out, CArchive::Mode::store, kArchiveBuffer);
        Serialize(ar);
        // Closing flushes everything into the work file before the container reads it.
        ar.close();
    }
    if (!encrypt_) return;
    CEncryptedFile container(*work_file_, CEncryptedFile::Mode::writing);
    container.SetPassword(password_);
    container.SetFlags(print_not_permitted_ ? CEncryptedFile::kPrintNotPermitted : 0);
    if (container.Write(*target_) != CEncryptedFile::kDone)
        throw FileException(FileException::Cause::generic, 0, target_path_, "the document could not be enciphered");
}

int CDocumentFile::Close() {
    // Reading needs no finishing: only the data is let go. The records and the cached form stay
    // until the next Open.
    if (mode_ == Mode::reading) {
        ReleaseData();
        mode_ = Mode::closed;
        open_ = false;
        return 0;
    }
    if (mode_ != Mode::writing) return 0;
    // The failure is kept rather than thrown at once, so the files are closed, the work file
    // deleted and the state reset first.
    std::optional<std::string> failure;
    try {
        Finish();
    } catch (const FileException& error) {
        failure = SystemMessage(error).empty() ? std::string(error.what()) : SystemMessage(error);
    } catch (const CAppException& error) {
        failure = error.GetText();
    } catch (const CArchiveException& error) {
        failure = error.what();
    }
    ReleaseData();
    target_.reset();
    if (work_file_) {
        work_file_.reset();
        // The work file holds the plain document, so it is deleted through the list right after
        // closing.
        GetTempFileList()->RemoveTempFile(work_path_);
        work_path_.clear();
    }
    mode_ = Mode::closed;
    open_ = false;
    // Thrown after the document is closed, so the same object can Create or Open again.
    if (failure) ThrowAppException(kMsgCreateDocumentFile, target_path_, *failure);
    return 0;
}

void CDocumentFile::Abort() {
    if (!open_) return;
    ReleaseData();
    if (mode_ == Mode::writing) {
        target_.reset();
        std::error_code ignored;
        // The partly written target is deleted by path; an error in removing it is ignored.
        std::filesystem::remove(target_path_, ignored);
        work_file_.reset();  // the work file stays listed; the list deletes it
    }
    mode_ = Mode::closed;
    open_ = false;
}

// ---- reading -----------------------------------------------------------------

void CDocumentFile::ReadNative(DiskFile& file) {
    file.seek(0, File::Origin::begin);
    CArchive ar(file, CArchive::Mode::load, kArchiveBuffer);
    Serialize(ar);
}

// Any std::exception other than bad_alloc in the native reading leads to a second reading of the
// file from its start, with fresh records, as an interchange document. If that reading answers
// false, the native error is raised. The disk file closes on return, because reading goes on from
// data_ in memory.
int CDocumentFile::Open(const std::string& path) {
    if (open_) return 0;
    std::unique_ptr<DiskFile> file;
    try {
        file = std::make_unique<DiskFile>(path, DiskFile::Mode::read);
    } catch (const FileException& error) {
        ThrowAppException(kMsgOpenDocumentFile, path, SystemMessage(error));
    }
    mode_ = Mode::reading;
    // Cleared so that the first ReadPage loads its form from the new document.
    cached_form_id_ = -1;
    cached_form_.reset();
    try {
        ResetRecords();
        try {
            ReadNative(*file);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // The native error is kept, to be raised if the interchange reading finds no document.
            std::exception_ptr native = std::current_exception();
            ResetRecords();
            file->seek(0, File::Origin::begin);
            CArchive ar(*file, CArchive::Mode::load, kArchiveBuffer);
            CInterchangeDocumentStream stream;
            stream.SetTempFileList(GetTempFileList());
            stream.SetXmlReader(xml_reader_);
            bool read = false;
            try {
                read = stream.ReadDocument(ar, *this);
            } catch (const CAppException&) {
                throw;
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                // An interchange reading that fails with a non-engine error is reported as an
                // unexpected file format.
                ThrowAppException(kMsgUnexpectedFileFormat);
            }
            if (!read) RethrowAsDocumentError(native);
            interchange_ = true;
        }
        // A glyph map is read only from native documents of version 6 or later; position 0 means
        // there is none.
        if (!interchange_ && header_->Version >= 6 && header_->GlyphMapPosition != 0) {
            try {
                ext_char_map_ = std::make_unique<CExtCharMap>();
                ext_char_map_->Serialize(SeekForReading(header_->GlyphMapPosition));
                EndDataArchive();
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                RethrowAsDocumentError(std::current_exception());
            }
        }
    } catch (...) {
        // Any failure leaves the object closed, with empty records and no glyph map, before the
        // error passes on.
        ResetRecords();
        ext_char_map_.reset();
        mode_ = Mode::closed;
        throw;
    }
    // Marked open only once everything has been read.
    open_ = true;
    return 1;
}

}  // namespace fv
