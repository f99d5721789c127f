#include "engine/document/codec/huffman_tree.h"

#include <stdexcept>

namespace fv {

HuffmanTree::HuffmanTree(const std::array<std::uint32_t, kLeafCount>& counts) {
    for (int value = 0; value < kLeafCount; ++value) {
        count_[value] = counts[value];
        if (counts[value] > 0) heap_[++heap_size_] = value;
    }
    for (int k = heap_size_ / 2; k >= 1; --k) SiftDown(k);
    root_ = heap_[1];  // byte 0 when nothing was counted
    int next = kFirstInner;
    while (heap_size_ > 1) {
        const int left = heap_[1];
        heap_[1] = heap_[heap_size_--];
        SiftDown(1);
        const int right = heap_[1];
        const int node = next++;
        count_[node] = count_[left] + count_[right];
        left_[node - kFirstInner] = left;
        right_[node - kFirstInner] = right;
        heap_[1] = node;
        SiftDown(1);
        parent_[left] = node;
        parent_[right] = -node;
        root_ = node;
    }
    MakeCodes();
}

// The smaller child moves up; a right child only when it is strictly
// smaller, and the node stops above a child of equal count.
void HuffmanTree::SiftDown(int k) {
    const int node = heap_[k];
    while (2 * k <= heap_size_) {
        int j = 2 * k;
        if (j + 1 <= heap_size_ && count_[heap_[j + 1]] < count_[heap_[j]]) ++j;
        if (count_[node] <= count_[heap_[j]]) break;
        heap_[k] = heap_[j];
        k = j;
    }
    heap_[k] = node;
}

// Each code is read off the parent links from the leaf up to the root.
void HuffmanTree::MakeCodes() {
    if (IsLeaf(root_)) return;
    for (int value = 0; value < kLeafCount; ++value) {
        if (count_[value] == 0) continue;
        Code code;
        for (int node = value; parent_[node] != 0;) {
            const int parent = parent_[node];
            if (code.length == 56) throw std::logic_error("Huffman code longer than 56 bits");
            if (parent < 0) code.bits |= std::uint64_t{1} << code.length;
            ++code.length;
            node = parent < 0 ? -parent : parent;
        }
        codes_[value] = code;
    }
}

}  // namespace fv
