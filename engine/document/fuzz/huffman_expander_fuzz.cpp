// Fuzz target: the Huffman expander on arbitrary bytes. The first byte
// chooses the byte order of the length; the rest is the compressed file.
// Whatever expands must compress and expand again to the same bytes; the
// expansion is limited to 1 MB, as a caller that holds the result limits it.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/document/codec/huffman_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string expanded;
    const int result = fv::CHuffmanCodec::Expand(expanded, input, data[0] % 2 == 1, 1 << 20);
    if (result != fv::CHuffmanCodec::kDone) {
        if (result != fv::CHuffmanCodec::kDamaged) std::abort();
        return 0;
    }
    std::string again;
    if (fv::CHuffmanCodec::Expand(again, fv::CHuffmanCodec::Compress(expanded), false) != fv::CHuffmanCodec::kDone ||
        again != expanded)
        std::abort();
    return 0;
}
