#pragma once
// CFvDrawDoc: the form document through which a form file (*.FVF) is
// opened, read into the object model and written back.
//
// A form file is a compound file whose stream "Contents" holds an archive
// with one object record, the form root (FvFedObject); or a flat file
// whose bytes are that same archive. The document keeps every other
// storage and stream of the compound file (the embedded data of OLE
// objects live there) and writes them back unchanged.

#include <memory>
#include <string>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/serial/archive_types.h"
#include "platform/archive/compound_file.h"

namespace fv {

class CTempFileList;

class CFvDrawDoc {
public:
    // The name of the stream that holds the form.
    static constexpr const char* kContentsStream = "Contents";

    CFvDrawDoc();
    virtual ~CFvDrawDoc();
    CFvDrawDoc(const CFvDrawDoc&) = delete;
    CFvDrawDoc& operator=(const CFvDrawDoc&) = delete;

    // The temporary-file list of the control that owns the document:
    // pictures read with the form place their embedded data there (null:
    // none; such a form then cannot be read).
    void SetTempFileList(CTempFileList* list) { temp_files_ = list; }

    // An empty document: no root, an empty storage.
    virtual bool OnNewDocument();
    // Reads the form file at `file_path` (a compound file, or a flat file
    // taken as its "Contents" stream) and takes `document_path` as the
    // document's path. Anything unreadable (a missing or locked file, a
    // file that is no form, a wrong signature, a truncated stream) empties
    // the document and answers false without a message; with an empty
    // `file_path` the storage the document holds is read again and a
    // failure is raised instead. A "Contents" stream that is missing or
    // empty reads nothing: the document answers true and holds no root.
    virtual bool OnOpenDocument(const std::string& file_path, const std::string& document_path);
    // The same for the bytes of a form file held in memory (a form received
    // whole); `document_path` also names the bytes in errors.
    bool OnOpenMemory(std::string bytes, const std::string& document_path);
    // Loading: one object record that must be a form root, which becomes
    // the document's root. Storing: the root as one object record.
    virtual void Serialize(CArchive& ar);

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    // Updates the links of OLE objects set to update always; true when
    // every update succeeded (no item on this platform is a live link).
    bool RefreshAutomaticLinks();

    // Writes the document as a compound file: "Contents" with the root,
    // and every other storage and stream the opened file held. The file is
    // replaced only once it is complete. Raises FileException, or the
    // archive's exception for a document without root.
    void OnSaveDocument(const std::string& path);
    // Writes only the archive, as a flat form file.
    void SaveFlatFile(const std::string& path);
    // The bytes OnSaveDocument writes.
    std::string SaveCompoundBytes();
    // The archive of the root: what "Contents" holds.
    std::string SaveContents();

    FvFedObject* GetRoot() const { return root_.get(); }
    void SetRoot(std::unique_ptr<FvFedObject> root) { root_ = std::move(root); }
    std::unique_ptr<FvFedObject> TakeRoot() { return std::move(root_); }
    const std::string& GetPathName() const { return path_; }
    // The storages and streams the document keeps besides "Contents"
    // (after a read the "Contents" stream too).
    const platform::archive::CompoundEntry& GetStorage() const { return storage_; }
    platform::archive::CompoundEntry& GetStorage() { return storage_; }
    // The opened file was flat (no compound file).
    bool WasFlatFile() const { return flat_; }

private:
    void DeleteContents();
    void ReleaseStorage();
    void TakeStorageBytes(std::string bytes, const std::string& name);
    bool Open(const std::string& file_path, const std::string* bytes, const std::string& document_path);
    void LoadFromStorage();

    std::unique_ptr<FvFedObject> root_;
    CTempFileList* temp_files_ = nullptr;
    platform::archive::CompoundEntry storage_;
    bool has_storage_ = false;
    bool flat_ = false;
    bool modified_ = false;
    std::string path_;
};

}  // namespace fv
