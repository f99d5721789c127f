#pragma once
// The code tree of the static Huffman codec, built from the counts of the
// 256 byte values by rules exact enough that every writer that follows them
// makes the same tree, and so the same bytes.
//
// Nodes 0-255 are the byte values (leaves); inner nodes are numbered from
// 256 upwards in the order they are made, at most 255 of them.

#include <array>
#include <cstdint>

namespace fv {

class HuffmanTree {
public:
    static constexpr int kLeafCount = 256;
    static constexpr int kNodeCount = 511;
    static constexpr int kFirstInner = 256;

    // The tree of the counts: every byte value with a count above 0 enters a
    // binary min-heap on the counts, in ascending byte order; the two
    // smallest become the left and the right child of a new inner node,
    // which goes back into the heap, until one node is left. With no count
    // at all the tree is the single leaf 0.
    explicit HuffmanTree(const std::array<std::uint32_t, kLeafCount>& counts);

    int Root() const { return root_; }
    bool IsLeaf(int node) const { return node < kFirstInner; }
    int Left(int inner) const { return left_[inner - kFirstInner]; }
    int Right(int inner) const { return right_[inner - kFirstInner]; }

    // The code of a byte value: the path from the root, 0 for a left
    // branch and 1 for a right one, in the low `length` bits of `bits` with
    // the root's branch the most significant. A single-leaf tree gives
    // every byte the empty code. Counts held in 32 bits keep every path
    // below 48 branches (a deeper tree needs a Fibonacci number of bytes
    // beyond 2^32), so a code fits in 56 bits with room to pack it.
    struct Code {
        std::uint64_t bits = 0;
        int length = 0;
    };
    Code CodeOf(std::uint8_t value) const { return codes_[value]; }

private:
    void SiftDown(int k);
    void MakeCodes();

    std::array<std::uint32_t, kNodeCount> count_{};
    std::array<int, kLeafCount + 1> heap_{};  // 1-based
    int heap_size_ = 0;
    std::array<int, kNodeCount> parent_{};  // + left child, - right child, 0 root
    std::array<int, kLeafCount - 1> left_{};
    std::array<int, kLeafCount - 1> right_{};
    int root_ = 0;
    std::array<Code, kLeafCount> codes_{};
};

}  // namespace fv
