#pragma once
// Helpers of the document tests: records stored into and read from bytes,
// and the message id of the engine exception an action raises.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/model/serial/archive_types.h"
#include "platform/archive/memory_file.h"

namespace fv::testing {

// The bytes `record.Serialize` stores.
template <class Record>
std::string Store(Record& record) {
    platform::archive::MemoryFile file;
    {
        CArchive ar(file, CArchive::Mode::store);
        record.Serialize(ar);
        ar.close();
    }
    return std::string(file.view());
}

// Reads the record from the bytes; answers the bytes the reader left.
template <class Record>
std::size_t Load(std::string_view bytes, Record& record) {
    platform::archive::MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    record.Serialize(ar);
    return static_cast<std::size_t>(ar.remaining());
}

// The message id of the CAppException the action raises; nullopt when it
// raises none (another exception fails the test).
std::optional<std::uint32_t> AppExceptionOf(const std::function<void()>& action);

// Bytes given as numbers.
std::string Hex(std::initializer_list<int> values);

}  // namespace fv::testing
