#pragma once
// DocumentPassword: the fixed 59-byte password buffer of output documents
// (the Password property, the document file, the password container).
//   bytes 0-56  the characters, zero-terminated (at most 56 and the NUL)
//   byte 57     1 when the password was accepted
//   byte 58     1 for the older container form, which allows 8 characters

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fv {

class DocumentPassword {
public:
    static constexpr std::size_t kMaxLength = 56;
    static constexpr std::size_t kMaxOlderLength = 8;

    DocumentPassword() = default;
    DocumentPassword(const DocumentPassword& other) { *this = other; }
    // The characters are wiped when the buffer goes.
    ~DocumentPassword() { Clear(); }
    // Copies the characters and both flags.
    DocumentPassword& operator=(const DocumentPassword& other);

    // Stores the older-form flag, then the text when IsValid accepts it
    // (valid flag 1); otherwise the password becomes empty and invalid.
    void Set(std::string_view text, bool older_form);
    // 1 to 56 characters (8 in the older form), each 0x20 to 0x7E.
    bool IsValid(std::string_view text) const;
    static bool IsAllowedChar(unsigned char c) { return c >= 0x20 && c <= 0x7E; }
    // Wipes the 57 character bytes; the flags stay.
    void Clear();

    std::string_view GetText() const { return chars_; }
    bool IsValidPassword() const { return valid_ != 0; }
    bool IsOlderForm() const { return older_form_ != 0; }

private:
    char chars_[kMaxLength + 1] = {};
    std::uint8_t valid_ = 0;
    std::uint8_t older_form_ = 0;
};

static_assert(sizeof(DocumentPassword) == 59, "the password buffer is 59 bytes");

}  // namespace fv
