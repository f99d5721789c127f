/*
 * Copies, compares, sizes and archives string lists, converting between the UTF-8 texts in memory
 * and code page 932 in the archive, with UTF-16 texts accepted when loading.
 */
#include "engine/model/serial/string_list.h"

#include "platform/text/cp932.h"
#include "platform/text/utf16.h"

namespace fv {

void CopyStringList(CStringList& target, const CStringList& source) {
    // Assigning a vector from its own range is not allowed, and copying a list onto itself changes
    // nothing.
    if (&target == &source) return;
    target.assign(source.begin(), source.end());
}

bool StringListsDiffer(const CStringList& a, const CStringList& b) { return a != b; }

std::uint32_t GetStringListSize(const CStringList& list) {
    std::uint32_t size = 4;
    // Example: {"ab"} gives 4 + (2 + 5) = 11.
    for (const std::string& s : list) size += static_cast<std::uint32_t>(platform::text::cp932_width(s)) + 5;
    return size;
}

void SerializeStringList(CStringList& list, CArchive& ar) {
    if (ar.is_storing()) {
        ar.write_u32(static_cast<std::uint32_t>(list.size()));
        for (const std::string& s : list) {
            const std::string bytes = platform::text::to_cp932(s, platform::text::Unencodable::Substitute);
            ar.write_u32(static_cast<std::uint32_t>(bytes.size() + 1));
            ar.write_bytes(bytes.c_str(), bytes.size() + 1);
        }
        return;
    }
    list.clear();
    const std::uint32_t count = ar.read_u32();
    // Each text needs at least its 4-byte length, so a count that the remaining bytes cannot hold
    // fails before any text is read.
    if (count > ar.remaining() / 4) ar.ensure_available(std::uint64_t{count} * 4);  // raises end_of_file
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t n = ar.read_u32();
        const std::string bytes = ar.read_bytes(n);
        if (n >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF) {
            // An odd trailing byte is dropped: with n = 7, 5 bytes remain, and 4 of them, two
            // units, are converted.
            std::string_view units = std::string_view(bytes).substr(2, (n - 2) / 2 * 2);
            std::string text = platform::text::utf16le_to_utf8(units);
            list.push_back(text.substr(0, text.find('\0')));
        } else {
            list.push_back(platform::text::from_cp932(bytes.substr(0, bytes.find('\0'))));
        }
    }
}

}  // namespace fv
