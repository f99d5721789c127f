// Any bytes as the relay member list member.csv, read item by item as the
// import reads it: items, or Meibo_Item_Error for a quote never closed.
// The reader must always move on and never read out of bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/relay/meibo_items.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvane::Meibo_Item_Reader reader(std::string_view(reinterpret_cast<const char*>(data), size));
    std::size_t items = 0;
    try {
        while (reader.next()) {
            // Every item takes at least one byte of the file (its separator):
            // more items than bytes would be a reader that stands still.
            if (++items > size + 1) std::abort();
        }
    } catch (const orvane::Meibo_Item_Error&) {}
    return 0;
}
