/*
 * Stores a password in a fixed buffer only after checking its length against the current form and
 * each character against printable ASCII. The buffer is wiped on every Set, on Clear and on
 * destruction.
 */
#include "engine/model/core/document_password.h"

#include <string.h>

#include <algorithm>

namespace fv {

DocumentPassword& DocumentPassword::operator=(const DocumentPassword& other) {
    if (this != &other) {
        // All 57 character bytes are copied, including any after the terminator.
        std::copy(std::begin(other.chars_), std::end(other.chars_), std::begin(chars_));
        valid_ = other.valid_;
        older_form_ = other.older_form_;
    }
    return *this;
}

bool DocumentPassword::IsValid(std::string_view text) const {
    const std::size_t limit = older_form_ ? kMaxOlderLength : kMaxLength;
    if (text.empty() || text.size() > limit) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return IsAllowedChar(static_cast<unsigned char>(c)); });
}

void DocumentPassword::Set(std::string_view text, bool older_form) {
    // The flag is set first because IsValid takes the 8- or 56-character limit from it.
    older_form_ = older_form ? 1 : 0;
    Clear();
    valid_ = IsValid(text) ? 1 : 0;
    // Clear zeroed all 57 bytes and the text is at most 56, so a NUL always follows it for
    // GetText.
    if (valid_) std::copy(text.begin(), text.end(), chars_);
}

// explicit_bzero is used so the wipe is kept even when the buffer is about to be destroyed.
void DocumentPassword::Clear() { ::explicit_bzero(chars_, sizeof chars_); }

}  // namespace fv
