/*
 * Reads a form file into a compound-entry tree held in memory, loads the form root from its
 * "Contents" stream, and writes the tree back with a newly serialized "Contents". Opening reads
 * the whole file from disk or takes bytes handed in. Input that is not a compound file is wrapped
 * as a one-stream tree and marked flat. Loading and saving both go through Serialize, which sets a
 * context so that pictures use the control's temporary-file list. Saving replaces the target
 * through a sibling file that is renamed over it.
 */
#include "engine/model/files/form_file.h"

#include <filesystem>

#include "engine/base/app_exception.h"
#include "engine/model/objects/fv_ole.h"
#include "engine/model/serial/serialize_context.h"
#include "platform/archive/disk_file.h"
#include "platform/archive/memory_file.h"
#include "platform/text/cp932.h"

namespace fv {
namespace {

using platform::archive::CompoundEntry;
using platform::archive::DiskFile;
using platform::archive::FileException;
using platform::archive::MemoryFile;

// The buffer is sized from the file length and cut to what was actually read. A read answering 0
// bytes ends the loop early.
std::string ReadWholeFile(const std::string& path) {
    DiskFile file(path, DiskFile::Mode::read);
    std::string bytes(static_cast<std::size_t>(file.length()), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t n = file.read(bytes.data() + done, bytes.size() - done);
        if (n == 0) break;
        done += n;
    }
    bytes.resize(done);
    return bytes;
}

// Writes beside the target and renames over it, so that a failed write
// never leaves a half-written form in place of the old one.
void ReplaceFile(const std::string& path, const std::string& bytes) {
    // The temporary name is in the same folder as the target, so the rename stays within one file
    // system.
    const std::string temporary = path + ".~new";
    try {
        DiskFile file(temporary, DiskFile::Mode::create);
        file.write(bytes.data(), bytes.size());
        file.close();
        std::filesystem::rename(temporary, path);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

}  // namespace

CFvDrawDoc::CFvDrawDoc() = default;

CFvDrawDoc::~CFvDrawDoc() = default;

void CFvDrawDoc::DeleteContents() { root_.reset(); }

void CFvDrawDoc::ReleaseStorage() {
    // Drops every kept stream and storage. With has_storage_ false, the next Open takes its bytes
    // again.
    storage_ = CompoundEntry{};
    has_storage_ = false;
    flat_ = false;
}

bool CFvDrawDoc::OnNewDocument() {
    DeleteContents();
    ReleaseStorage();
    // A new document holds an empty storage root, so a save writes a compound file holding only
    // what SaveCompoundBytes adds.
    storage_.is_storage = true;
    has_storage_ = true;
    modified_ = false;
    path_.clear();
    return true;
}

// A flat file is presented as a compound file with one stream "CONTENTS"
// holding its bytes; the file itself is left as it is.
void CFvDrawDoc::TakeStorageBytes(std::string bytes, const std::string& name) {
    // Chosen by content, not by extension: a .FVF file that is not a compound file is taken whole
    // as the archive.
    if (platform::archive::is_compound_file(bytes)) {
        storage_ = platform::archive::read_compound_file(bytes, name);
        flat_ = false;
    } else {
        storage_ = CompoundEntry{};
        storage_.is_storage = true;
        storage_.children.push_back(CompoundEntry{"CONTENTS", false, {}, std::move(bytes), {}});
        flat_ = true;
    }
    has_storage_ = true;
}

void CFvDrawDoc::LoadFromStorage() {
    const CompoundEntry* contents = storage_.find(kContentsStream);
    // A "Contents" entry that is a storage rather than a stream is passed over in the same way as
    // a missing one.
    if (contents == nullptr || contents->is_storage || contents->data.empty()) return;  // nothing to read
    MemoryFile file(contents->data);
    CArchive ar(file, CArchive::Mode::load);
    Serialize(ar);
}

bool CFvDrawDoc::OnOpenDocument(const std::string& file_path, const std::string& document_path) {
    return Open(file_path, nullptr, document_path);
}

bool CFvDrawDoc::OnOpenMemory(std::string bytes, const std::string& document_path) {
    // A non-empty name is always passed, so the document is cleared, the bytes become the new
    // storage, and a failure answers false rather than raising.
    return Open(document_path.empty() ? std::string("(memory)") : document_path, &bytes, document_path);
}

bool CFvDrawDoc::Open(const std::string& file_path, const std::string* bytes, const std::string& document_path) {
    // An empty file_path keeps the storage already held and only reads "Contents" again.
    if (!file_path.empty()) {
        DeleteContents();
        ReleaseStorage();
    }
    // Set for the whole read, so a read that fails leaves the document marked modified; only
    // success clears it.
    SetModifiedFlag(true);
    try {
        // With bytes null the file is read from disk, and only when no storage is held.
        if (!has_storage_) TakeStorageBytes(bytes != nullptr ? *bytes : ReadWholeFile(file_path), file_path);
        LoadFromStorage();
        path_ = document_path;
        RefreshAutomaticLinks();
        SetModifiedFlag(false);
        return true;
    } catch (const CArchiveException&) {
        if (file_path.empty()) throw;
    } catch (const CAppException&) {
        if (file_path.empty()) throw;
    } catch (const FileException&) {
        if (file_path.empty()) throw;
    } catch (const platform::text::TextError&) {
        if (file_path.empty()) throw;
    }
    // A failed named open ends with no root and no storage.
    DeleteContents();
    ReleaseStorage();
    return false;
}

void CFvDrawDoc::Serialize(CArchive& ar) {
    // Pictures of the form place their embedded data in the control's files.
    CSerializeContextScope context(temp_files_);
    if (ar.is_storing()) {
        if (!root_) throw CArchiveException(CArchiveException::Cause::generic, ar.file().name());
        ar.write_object(root_.get());
        return;
    }
    platform::archive::LoadedObject loaded = ar.read_object(FV_RUNTIME_CLASS(FvFedObject));
    // A null record, or a reference to an object already read, is not a new root and makes the
    // form unreadable.
    if (!loaded.is_new()) throw CArchiveException(CArchiveException::Cause::bad_class, ar.file().name());
    root_.reset(static_cast<FvFedObject*>(loaded.owned.release()));
    // Images of the new root are given the same list that the context scope used while reading.
    root_->SetTempFileList(temp_files_);
}

bool CFvDrawDoc::RefreshAutomaticLinks() {
    if (!root_) return true;
    bool all_updated = true;
    for (const auto& layer : root_->Layers)
        for (const auto& object : layer->Objects)
            if (object->GetObjectType() == kObjectTypeOle)
                if (FvOleItem* item = static_cast<FvOle&>(*object).GetItem())
                    all_updated = item->UpdateLink(false, false, 0) && all_updated;
    return all_updated;
}

std::string CFvDrawDoc::SaveContents() {
    MemoryFile file;
    // A form is written back about as large as it was read.
    if (const CompoundEntry* contents = storage_.find(kContentsStream)) file.reserve(contents->data.size() * 9 / 8);
    CArchive ar(file, CArchive::Mode::store);
    Serialize(ar);
    ar.close();
    return file.release();
}

std::string CFvDrawDoc::SaveCompoundBytes() {
    // Works on a copy so that saving leaves storage_ unchanged. Without storage the tree starts as
    // an empty root.
    CompoundEntry tree = has_storage_ ? storage_ : CompoundEntry{};
    tree.is_storage = true;
    std::string contents = SaveContents();
    // An existing "Contents" entry is turned into a stream in place and keeps its position among
    // the children; otherwise it is inserted first.
    if (CompoundEntry* stream = tree.find(kContentsStream)) {
        stream->is_storage = false;
        stream->children.clear();
        stream->data = std::move(contents);
    } else {
        tree.children.insert(tree.children.begin(), CompoundEntry{kContentsStream, false, {}, std::move(contents), {}});
    }
    return platform::archive::write_compound_file(tree);
}

void CFvDrawDoc::OnSaveDocument(const std::string& path) {
    ReplaceFile(path, SaveCompoundBytes());
    // Cleared only after the replacement succeeded; if it throws, the document stays modified.
    SetModifiedFlag(false);
}

// Unlike OnSaveDocument, this leaves the modified flag unchanged.
void CFvDrawDoc::SaveFlatFile(const std::string& path) { ReplaceFile(path, SaveContents()); }

}  // namespace fv
