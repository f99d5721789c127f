#pragma once
// CChangeDataList: the change records of an undo buffer (old values) or of a
// filled page (new values). The list owns its records; TakeAll hands them on.

#include <memory>
#include <vector>

#include "engine/model/properties/change_data.h"

namespace fv {

class CChangeDataList {
public:
    CChangeDataList() = default;
    CChangeDataList(const CChangeDataList&) = delete;
    CChangeDataList& operator=(const CChangeDataList&) = delete;

    // True (the default): a change records the value it replaced (undo).
    // False: it records the new value.
    bool RecordsOldValues() const { return record_old_values_; }
    void SetRecordOldValues(bool old_values) { record_old_values_ = old_values; }

    void AddTail(std::unique_ptr<CChangeData> record) { records_.push_back(std::move(record)); }
    std::size_t GetCount() const { return records_.size(); }
    bool IsEmpty() const { return records_.empty(); }
    const CChangeData& GetAt(std::size_t index) const { return *records_.at(index); }
    const std::vector<std::unique_ptr<CChangeData>>& Records() const { return records_; }
    std::vector<std::unique_ptr<CChangeData>> TakeAll() { return std::exchange(records_, {}); }
    void RemoveAll() { records_.clear(); }

    // The list form of the archive: a count, then each record as an object
    // record of class CChangeData. Reading appends; a null element is
    // dropped, and an element that refers to a record read before becomes a
    // copy of it, so the list never holds one record twice.
    void Serialize(CArchive& ar);

private:
    std::vector<std::unique_ptr<CChangeData>> records_;
    bool record_old_values_ = true;
};

}  // namespace fv
