#pragma once
// FvOleItem: the OLE client item of an FvOle object as a form file holds
// it. A live OLE item (a running server that draws, links and hands out
// its automation object) cannot exist on this platform: the item keeps its
// record exactly as it was read, so that a form written back carries it
// unchanged; the item's embedded storage stays in the form document
// (CFvDrawDoc keeps the compound file's other storages and streams).
//
// Record: an object record of class "FvOleItem" (schema 0), then the
// client item's own bytes. Their length is not stored: in a tagged OLE
// record they run up to the frame fields that close the chunk, and the
// reading FvOle says where that is (SetLoadEnd). Without such an end
// (an untagged legacy record) the item cannot be read and the archive
// raises its exception.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/model/serial/archive_types.h"

namespace fv {

class FvOle;

class FvOleItem : public CObject {
public:
    static const CRuntimeClass classFvOleItem;  // "FvOleItem", schema 0, not versionable
    static std::unique_ptr<CObject> CreateObject();

    FvOleItem() = default;
    explicit FvOleItem(FvOle* owner) : Owner(owner) {}

    const CRuntimeClass& runtime_class() const final { return classFvOleItem; }
    void serialize(CArchive& ar) final { Serialize(ar); }
    void Serialize(CArchive& ar);

    // The automation object of a running item: there is none here.
    void* GetLinkDispatch() const { return nullptr; }
    // Updates a link set to update always; no item here is a live link, so
    // there is nothing to update and the answer is success.
    bool UpdateLink(bool force, bool modified, int ignored);

    // While an FvOle reads its record: the archive position where the
    // item's bytes end (0: unknown). Per thread, like the archive.
    static void SetLoadEnd(std::uint64_t end);

    FvOle* Owner = nullptr;
    std::string RecordData;  // the client item's bytes after its object record
};

}  // namespace fv
