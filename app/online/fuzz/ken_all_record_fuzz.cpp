// Any bytes as the postal-code file KEN_ALL.CSV, read line by line as the
// dictionary update reads it: a record becomes a row of M_ZIP or is refused
// with Ken_All_Error; nothing else may happen.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/online/ken_all_record.h"
#include "platform/text/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = platform::text::from_cp932(std::string(reinterpret_cast<const char*>(data), size));
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        try {
            orvane::Ken_All_Row(orvane::Csv_Line_Fields(line));
        } catch (const orvane::Ken_All_Error&) {}
    }
    return 0;
}
