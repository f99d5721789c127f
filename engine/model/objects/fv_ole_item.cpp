/*
 * Keeps an OLE client item as raw bytes. Storing writes RecordData back unchanged. Loading reads
 * every byte up to the end that the reading FvOle announced beforehand through SetLoadEnd.
 */
#include "engine/model/objects/fv_ole_item.h"

namespace fv {
namespace {

thread_local std::uint64_t t_load_end = 0;

}  // namespace

const CRuntimeClass FvOleItem::classFvOleItem{"FvOleItem", 0, nullptr, &FvOleItem::CreateObject};

std::unique_ptr<CObject> FvOleItem::CreateObject() { return std::make_unique<FvOleItem>(); }

void FvOleItem::SetLoadEnd(std::uint64_t end) { t_load_end = end; }

void FvOleItem::Serialize(CArchive& ar) {
    if (ar.is_storing()) {
        ar.write_bytes(RecordData.data(), RecordData.size());
        return;
    }
    const std::uint64_t end = t_load_end;
    t_load_end = 0;  // one item per announced end
    const std::uint64_t at = ar.position();
    // With no announced end, or one already passed, the item's length is unknown, so loading
    // raises the archive exception instead of guessing.
    if (end == 0 || end < at) throw CArchiveException(CArchiveException::Cause::generic, ar.file().name());
    ar.ensure_available(end - at);
    RecordData = ar.read_bytes(static_cast<std::size_t>(end - at));
}

bool FvOleItem::UpdateLink(bool, bool, int) { return true; }

}  // namespace fv
