/*
 * Writes the record list as a count followed by object records. On load it appends each record
 * read, taking ownership of a newly built record or copying one the archive has already returned.
 */
#include "engine/model/properties/change_data_list.h"

namespace fv {

void CChangeDataList::Serialize(CArchive& ar) {
    if (ar.is_storing()) {
        ar.write_count(static_cast<std::uint32_t>(records_.size()));
        for (const auto& record : records_) ar.write_object(record.get());
        return;
    }
    const std::uint32_t count = ar.read_count(2);
    for (std::uint32_t i = 0; i < count; ++i) {
        platform::archive::LoadedObject read = ar.read_object(&CChangeData::classCChangeData);
        if (read.object == nullptr) continue;
        if (read.is_new()) {
            records_.emplace_back(static_cast<CChangeData*>(read.owned.release()));
        } else {
            records_.push_back(std::make_unique<CChangeData>(*static_cast<const CChangeData*>(read.object)));
        }
    }
}

}  // namespace fv
