/*
 * Splits code page 932 text into items at commas and line ends, unquoting or trimming each one,
 * and joins the items with CR LF after turning each lone LF inside an item into CR LF.
 */
#include "app/online/delimited_text.h"

#include <vector>

#include "platform/text/cp932.h"

namespace orvane {
namespace {

std::string with_crlf(const std::string& item) {
    std::string out;
    for (std::size_t i = 0; i < item.size(); ++i) {
        // An LF already preceded by CR is left alone, so "a\r\nb" stays as it is while "a\nb"
        // becomes "a\r\nb".
        if (item[i] == '\n' && (i == 0 || item[i - 1] != '\r')) out += '\r';
        out += item[i];
    }
    return out;
}

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string read_delimited_text(const std::string& bytes) {
    const std::string text = platform::text::from_cp932(bytes);
    std::vector<std::string> items;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::string item;
        if (i < n && text[i] == '"') {
            // With no closing quote, the item runs to the end of the text.
            const std::size_t close = text.find('"', i + 1);
            item = text.substr(i + 1, (close == std::string::npos ? n : close) - i - 1);
            i = close == std::string::npos ? n : close + 1;
            // Whatever follows the closing quote up to the item's end is dropped.
            while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') ++i;
        } else {
            const std::size_t end = text.find_first_of(",\r\n", i);
            item = trimmed(text.substr(i, (end == std::string::npos ? n : end) - i));
            i = end == std::string::npos ? n : end;
        }
        items.push_back(with_crlf(item));
        if (i < n && text[i] == ',') {
            ++i;
            // A comma at the very end stands for one more, empty item: "a," gives "a" and "".
            if (i == n) items.emplace_back();
        } else if (i < n) {
            // CR LF counts as one line end, and a lone CR or LF also ends the item, so two LFs in
            // a row yield an empty item between them.
            if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
        }
    }
    std::string joined;
    for (std::size_t k = 0; k < items.size(); ++k) joined += (k ? "\r\n" : "") + items[k];
    return joined;
}

}  // namespace orvane
