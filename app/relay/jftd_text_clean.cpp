/*
 * Turns a slip value into the relay site's one-line, full-width text.
 */
#include "app/relay/jftd_text_clean.h"

#include "app/core/values/value_routines.h"
#include "platform/text/width.h"

namespace orvane {

std::string Jftd_Text_Clean(const Value& v) {
    if (Is_Blank(v)) return {};
    const std::string text = Trim_Text(Value_Text(v));
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR LF pair is joined, and i skips past the LF; for example "a\r\nb" becomes "a|b"
        // before widening.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            joined += '|';
            ++i;
        } else {
            joined += text[i];
        }
    }
    return platform::text::to_wide(joined);
}

}  // namespace orvane
