// Fuzz target: the CSV splitter on arbitrary lines and separators. The first
// byte picks the separator; the rest is the line.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/model/core/csv_splitter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr std::string_view kSeparators[] = {",", ":", "\t", "、", ";"};
    fv::CCsvSplitter splitter;
    splitter.SetSeparator(kSeparators[data[0] % 5]);
    const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
    const int count = splitter.Split(line);
    if (count < 0 || static_cast<std::size_t>(count) > line.size() + 1) std::abort();
    if (count > 0 && static_cast<std::size_t>(count) != splitter.GetCount()) std::abort();
    std::size_t text = 0;
    for (const auto& field : splitter.Fields()) text += field.text.size();
    if (text > line.size()) std::abort();  // escapes never lengthen the text
    return 0;
}
