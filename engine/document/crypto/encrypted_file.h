#pragma once
// CEncryptedFile: the password container of output documents.
//
// The container keeps a document from being opened by someone who merely
// finds the file, and carries the "printing not permitted" flag. It is
// obfuscation kept for compatibility with existing documents and viewers,
// not protection: the cipher runs in ECB mode, the key comes from unsalted
// MD5 rounds over the password, and the older "qyrc" form uses a 56-bit key.
// Nothing secret should rely on it.
//
// Container:
//   0          "pyrc" ("qyrc" for the older key scheme, read only)
//   4          check block, 16 bytes enciphered: flags (4, little-endian;
//              bit 0 printing not permitted), "Document", skip count (4; 0
//              as written)
//   20         skip-count bytes passed over
//   20 + skip  the document, enciphered in chunks of 1024 bytes; the last
//              chunk holds the remaining r bytes and p = 8 - r mod 8 bytes
//              of value p (1 to 8), so every chunk is whole blocks
// Cipher: Blowfish in ECB mode (blowfish.h). Key of "pyrc": D1 = MD5 of the
// password, D2 = MD5(D1), D3 = MD5(D2), D4 = MD5(D3); K = D1 D2 D3 D4 with
// K[i] XOR password[i] for each character of the password; the first 56
// bytes of K. Key of "qyrc": the 56 bits made of the low seven bits of the
// first eight characters (0 for missing ones), most significant first.
//
// The reader checks the container against its length before it trusts it:
// a skip count beyond the file, a body that is not whole 8-byte blocks and
// bad padding all answer kBadContainer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/core/document_password.h"
#include "platform/archive/file.h"

namespace fv {

class CEncryptedFile {
public:
    enum class Mode { writing, reading };
    enum Result : int {
        kDone = 0,
        kBadContainer = 2,  // check block unreadable, or bad body or padding
        kFileError = 3,
        kNoBody = 4,  // a container of exactly the 20 header bytes (or nothing after the skipped ones)
    };
    static constexpr std::uint32_t kPrintNotPermitted = 0x1;  // flag bit 0
    static constexpr std::size_t kChunk = 1024;

    // The bound file: the plain document when writing, the container when
    // reading (whose first four bytes are read here).
    CEncryptedFile(platform::archive::File& file, Mode mode);
    ~CEncryptedFile() = default;
    CEncryptedFile(const CEncryptedFile&) = delete;
    CEncryptedFile& operator=(const CEncryptedFile&) = delete;

    bool IsContainer() const { return is_container_; }
    bool IsOlderScheme() const { return magic_ == "qyrc"; }
    void SetPassword(const DocumentPassword& password) { password_ = password; }
    bool HasPassword() const { return password_.IsValidPassword(); }
    // Writing: true when the text is a valid password (then kept).
    // Reading: true when the check block deciphers to "Document" under the
    // text's key (the password and the flags are then kept). Otherwise
    // false, and no password is kept.
    bool CheckPassword(std::string_view text);
    // The flags written into the check block.
    void SetFlags(std::uint32_t flags) { flags_ = flags; }
    std::uint32_t GetFlags() const { return flags_; }

    // Enciphers the bound plain file into the (open, empty) target:
    // kDone, or kFileError (also without a valid password).
    int Write(platform::archive::File& target);
    // Deciphers the bound container into the (open, empty) target with the
    // password kept: kDone, kBadContainer, kFileError or kNoBody. The
    // password is not checked here; a wrong one deciphers garbage, which
    // bad padding usually refuses.
    int Read(platform::archive::File& target);

    // The Blowfish key of a password in either scheme.
    static std::vector<std::uint8_t> MakeKey(std::string_view password, bool older_scheme);

private:
    // The deciphered check block, or an empty vector when it cannot be read.
    std::vector<std::uint8_t> ReadCheckBlock(std::string_view password);
    int ReadBody(platform::archive::File& target);
    void WriteBody(platform::archive::File& target);

    platform::archive::File& file_;
    Mode mode_;
    std::string magic_;
    bool is_container_ = false;
    DocumentPassword password_;
    std::uint32_t flags_ = 0;
};

}  // namespace fv
