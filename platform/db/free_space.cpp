#include "platform/db/free_space.h"

#include <algorithm>

#include "platform/db/sqlite_file.h"

namespace platform::db {

namespace {

// How many pieces of a large file are read: enough that the tables and
// indexes lying here and there in it are each met.
constexpr std::uintmax_t Pieces = 16;

// The page types of a b-tree page: interior and leaf, of an index and of
// a table.
bool is_btree_page(unsigned char type) { return type == 2 || type == 5 || type == 10 || type == 13; }

std::size_t u16_at(const unsigned char* p) { return static_cast<std::size_t>(p[0]) << 8 | p[1]; }

// How a b-tree page is used: its cells, the bytes no cell takes (between
// the cell pointers and the cells, its free blocks and fragments) and the
// room for cells and their pointers. No cells for a page that is no b-tree
// page or does not read as a sound one.
struct Page_Use {
    std::size_t cells = 0, unused = 0, content = 0;  // `content`: the room for cells and their pointers
};

Page_Use use_of(const unsigned char* page, std::size_t header_at, std::size_t usable) {
    const unsigned char* header = page + header_at;
    if (!is_btree_page(header[0])) return {};
    const std::size_t header_size = header[0] == 2 || header[0] == 5 ? 12 : 8;
    const std::size_t cells = u16_at(header + 3);
    std::size_t content = u16_at(header + 5);
    if (content == 0) content = 65536;
    const std::size_t pointers_end = header_at + header_size + 2 * cells;
    if (content < pointers_end || content > usable) return {};
    std::size_t unused = content - pointers_end + header[7];
    // The free blocks among the cells, each naming the next further on.
    for (std::size_t block = u16_at(header + 1); block != 0;) {
        if (block < content || block + 4 > usable) return {};
        const std::size_t size = u16_at(page + block + 2), next = u16_at(page + block);
        if (size < 4 || block + size > usable || (next != 0 && next <= block)) return {};
        unused += size;
        block = next;
    }
    const std::size_t room = usable - header_at - header_size;
    if (unused > room) return {};
    return {cells, unused, room};
}

// What compacting frees of one page: its unused bytes beyond what a page
// packed full of cells of the size of its own would keep. An empty page
// (a table's root) stays.
std::size_t gain_of(const Page_Use& use) {
    if (use.cells == 0) return 0;
    const std::size_t cell = std::max<std::size_t>(1, (use.content - use.unused) / use.cells);
    const std::size_t kept = use.content % cell;
    return use.unused > kept ? use.unused - kept : 0;
}

// The same for the pages of `count` bytes from the file's byte `at`,
// `reserved` bytes at the end of each unused by SQLite.
std::uintmax_t gain_of_pages(const unsigned char* bytes, std::size_t count, std::uintmax_t at, std::size_t page_size,
                             std::size_t reserved) {
    std::uintmax_t gain = 0;
    if (reserved >= page_size) return 0;
    for (std::size_t in = 0; in + page_size <= count; in += page_size)
        // The first page carries the file's header before its own.
        gain += gain_of(use_of(bytes + in, at + in == 0 ? 100 : 0, page_size - reserved));
    return gain;
}

}  // namespace

std::uintmax_t compaction_gain(sqlite3_file* file, std::uintmax_t size, std::size_t page_size,
                               std::uintmax_t free_pages, std::vector<char>& buffer,
                               const std::filesystem::path& for_errors) {
    if (size < 100 || page_size == 0 || buffer.size() < page_size) return free_pages * page_size;
    char header[100];
    read_exactly(file, header, sizeof header, 0, for_errors);
    const auto reserved = static_cast<unsigned char>(header[20]);
    const std::uintmax_t piece = buffer.size() / page_size * page_size;
    // A small file is read whole; a large one in pieces spaced evenly.
    const std::uintmax_t step = size <= Pieces * piece ? piece : size / Pieces / page_size * page_size;
    std::uintmax_t read = 0, gain = 0;
    for (std::uintmax_t at = 0; at + page_size <= size; at += step) {
        const auto bytes = static_cast<std::size_t>(std::min(piece, size / page_size * page_size - at));
        read_exactly(file, buffer.data(), bytes, at, for_errors);
        gain += gain_of_pages(reinterpret_cast<const unsigned char*>(buffer.data()), bytes, at, page_size, reserved);
        read += bytes;
    }
    const auto estimated = read == 0
                               ? std::uintmax_t{0}
                               : static_cast<std::uintmax_t>(static_cast<double>(gain) * static_cast<double>(size) /
                                                             static_cast<double>(read));
    return estimated + free_pages * page_size;
}

}  // namespace platform::db
