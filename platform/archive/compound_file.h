#pragma once
// Compound files (the structured-storage format of form files): a tree of
// storages and streams in one file. The whole tree is read into memory and
// written from memory; forms are small, and holding nothing open keeps the
// file free for other readers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::archive {

struct CompoundEntry {
    std::string name;  // UTF-8; the root storage has none
    bool is_storage = false;
    std::array<std::uint8_t, 16> class_id{};  // storages: the class that wrote them
    std::string data;                         // streams: their bytes
    std::vector<CompoundEntry> children;      // storages: streams and storages in order

    // The child named `name`, comparing without regard to the case of ASCII
    // letters (as stream names compare); null when there is none.
    const CompoundEntry* find(std::string_view name) const;
    CompoundEntry* find(std::string_view name);
};

// True when the bytes start with the compound-file signature.
bool is_compound_file(std::string_view bytes);

// The tree of a compound file held in `bytes`. A file that is no readable
// compound file raises FileException (cause generic) naming `file_name`; so
// does one whose streams together claim more bytes than the file has.
CompoundEntry read_compound_file(std::string_view bytes, const std::string& file_name);

// The bytes of a compound file holding the children of `root` (and the
// root's class id).
std::string write_compound_file(const CompoundEntry& root);

}  // namespace platform::archive
