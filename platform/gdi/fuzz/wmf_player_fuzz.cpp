/*
 * Feeds each fuzzer input to FuzzMetafile with the WMF reader.
 */
#include "platform/gdi/fuzz/metafile_player_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzMetafile(data, size, platform::picture::ReadWmf);
}
