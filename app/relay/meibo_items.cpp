#include "app/relay/meibo_items.h"

#include "platform/text/cp932.h"

namespace orvane {

namespace {

// Neither a comma, a quote nor a line break can be the second byte of a
// double-byte character (those are 0x40 and above), so the bytes can be
// scanned one by one.
bool is_break(char c) { return c == '\r' || c == '\n'; }
bool is_space(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void Meibo_Item_Reader::skip_blank_lines() {
    for (;;) {
        std::size_t p = pos_;
        while (p < bytes_.size() && is_space(bytes_[p])) ++p;
        if (p >= bytes_.size()) {
            pos_ = p;
            return;
        }
        if (!is_break(bytes_[p])) return;
        // A line of nothing (or spaces): no item.
        if (bytes_[p] == '\r' && p + 1 < bytes_.size() && bytes_[p + 1] == '\n') ++p;
        pos_ = p + 1;
        ++line_;
    }
}

std::optional<std::string> Meibo_Item_Reader::next() {
    if (!item_due_) skip_blank_lines();
    while (pos_ < bytes_.size() && is_space(bytes_[pos_])) ++pos_;
    if (pos_ >= bytes_.size() && !item_due_) return std::nullopt;
    item_line_ = line_;
    item_due_ = false;
    std::string raw = pos_ < bytes_.size() && bytes_[pos_] == '"' ? quoted() : unquoted();
    require_cp932(raw);
    end_of_item();
    return platform::text::from_cp932(raw);
}

// Bytes that are no character of the code page would be stored as "・":
// the file is refused instead, at the line of the bad bytes (a quoted item
// may run over several).
void Meibo_Item_Reader::require_cp932(const std::string& raw) const {
    const std::optional<std::size_t> bad = platform::text::cp932_undecodable_at(raw);
    if (!bad) return;
    int line = item_line_;
    for (std::size_t i = 0; i < *bad; ++i)
        if (raw[i] == '\n' || (raw[i] == '\r' && !(i + 1 < raw.size() && raw[i + 1] == '\n'))) ++line;
    throw Meibo_Item_Error("Shift-JIS（CP932）で読めない文字があります。", line);
}

std::string Meibo_Item_Reader::quoted() {
    const std::size_t open = pos_++;
    std::string raw;
    for (;;) {
        if (pos_ >= bytes_.size()) {
            pos_ = open;  // the rest is unreadable; stay at the quote
            throw Meibo_Item_Error("引用符で始まる項目が閉じられないままファイルが終わっています。", item_line_);
        }
        const char c = bytes_[pos_++];
        if (c == '"') {
            // A doubled quote stands for one quote inside the item.
            if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
                raw += '"';
                ++pos_;
                continue;
            }
            return raw;
        }
        if (c == '\n' || (c == '\r' && !(pos_ < bytes_.size() && bytes_[pos_] == '\n'))) ++line_;
        raw += c;
    }
}

std::string Meibo_Item_Reader::unquoted() {
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !is_break(bytes_[pos_])) ++pos_;
    std::size_t end = pos_;
    while (end > start && is_space(bytes_[end - 1])) --end;
    return std::string(bytes_.substr(start, end - start));
}

// After an item: whatever stands before the next comma or line break (text
// after a closing quote) is dropped; a comma announces a further item.
void Meibo_Item_Reader::end_of_item() {
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !is_break(bytes_[pos_])) ++pos_;
    ended_line_ = pos_ >= bytes_.size() || bytes_[pos_] != ',';
    if (pos_ >= bytes_.size()) return;
    if (bytes_[pos_] == ',') {
        ++pos_;
        item_due_ = true;
        return;
    }
    if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
}

}  // namespace orvane
