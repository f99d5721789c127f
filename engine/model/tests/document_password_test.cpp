/*
 * Checks DocumentPassword's acceptance rules: one to 56 printable ASCII characters, or at most
 * eight in the older form. Refused text leaves an empty password rather than the previous one.
 * Copying keeps the text and flags, while Clear empties only the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/model/core/document_password.h"

namespace fv {
namespace {

TEST(DocumentPassword, AcceptsOneTo56PrintableAsciiCharacters) {
    const struct {
        std::string text;
        bool older;
        bool valid;
    } cases[] = {
        {"abc-DEF 123", false, true},  // letters, digits, spaces and hyphens
        {std::string(56, 'x'), false, true},
        {std::string(57, 'x'), false, false},
        {std::string(8, 'x'), true, true},
        {std::string(9, 'x'), true, false},
        {"", false, false},
        {"tab\there", false, false},
        {"全角", false, false},  // double-byte characters
        {"~!@#$%^&*()_+{}|:\"<>?`", false, true},
        {"del\x7f", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DocumentPassword password;
        // A valid password is set first, so each case shows that a refused text does not leave
        // "previous" behind.
        password.Set("previous", false);
        password.Set(c.text, c.older);
        EXPECT_EQ(password.IsValidPassword(), c.valid);
        EXPECT_EQ(password.GetText(), c.valid ? c.text : "");
        // The older flag is stored whether or not the text was accepted.
        EXPECT_EQ(password.IsOlderForm(), c.older);
    }
}

TEST(DocumentPassword, CopyAndClear) {
    DocumentPassword a;
    a.Set("secret", true);
    DocumentPassword b;
    b = a;
    EXPECT_EQ(b.GetText(), "secret");
    EXPECT_TRUE(b.IsValidPassword());
    EXPECT_TRUE(b.IsOlderForm());
    b.Clear();
    EXPECT_EQ(b.GetText(), "");
    EXPECT_TRUE(b.IsValidPassword());  // the flags stay
    EXPECT_EQ(a.GetText(), "secret");
    EXPECT_TRUE(DocumentPassword::IsAllowedChar(' '));
    EXPECT_FALSE(DocumentPassword::IsAllowedChar(0x80));
}

}  // namespace
}  // namespace fv
