#pragma once
// CHuffmanCodec: the static (two-pass) Huffman code with which output
// documents compress their data stream and XML interchange documents their
// body.
//
// Compressed form:
//   length  4 bytes, the number of bytes of the original; little-endian as
//           written (the XML interchange container stores it big-endian,
//           which the expander reads when asked to swap)
//   tree    in pre-order: an inner node is bit 1 followed by its left and
//           then its right subtree; a leaf is bit 0 and its 8-bit value
//   codes   the code of every original byte in order (0 left, 1 right)
//   padding zero bits up to the next byte boundary; nothing after that
// Bits are packed most significant first. The tree is built by the rules of
// huffman_tree.h, so compressing the same bytes always gives the same file.
//
// The expander trusts nothing it reads: a tree with more inner nodes than a
// code of 256 values can have, bits that end before the tree or the codes
// do, and a length that the remaining bits cannot hold (every byte of a tree
// with two leaves or more costs at least one bit) all answer kDamaged; a
// length above the caller's limit is refused before anything is written.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace fv {

class CHuffmanCodec {
public:
    enum Result : int {
        kDone = 0,
        kSourceError = -1,  // the source cannot be opened or read (or exceeds 4 GiB - 1)
        kTargetError = -2,  // the target cannot be created or written
        kDamaged = -3,      // not a compressed file this codec can expand
    };
    static constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint32_t>::max();

    // Both create or truncate the target and close both files.
    int CompressFile(const std::string& target, const std::string& source);
    // `swap_length`: the length is stored big-endian. `max_length`: the
    // largest expanded length the caller accepts.
    int ExpandFile(const std::string& target, const std::string& source, bool swap_length,
                   std::uint64_t max_length = kNoLimit);

    // The same on bytes in memory.
    static std::string Compress(std::string_view source);
    static int Expand(std::string& target, std::string_view source, bool swap_length,
                      std::uint64_t max_length = kNoLimit);
};

}  // namespace fv
