// Any bytes as the news or the version notes the update server holds, read
// into the text the settings screen shows. Nothing may throw or read out of
// bounds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/online/delimited_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvane::read_delimited_text(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
