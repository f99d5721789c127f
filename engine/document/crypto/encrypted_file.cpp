/*
 * Reads and writes the password container around a bound file. Reading, the constructor takes the
 * four magic bytes, which decide the key scheme; CheckPassword deciphers the check block to test a
 * password and keep the flags, and Read streams the body out through the cipher. Writing,
 * CheckPassword or SetPassword keeps the password, and Write emits header, check block and padded
 * body. Each operation builds its own Blowfish cipher through MakeCipher, so a password must be
 * kept before Read or Write is called.
 */
#include "engine/document/crypto/encrypted_file.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/document/crypto/blowfish.h"
#include "engine/document/crypto/md5.h"
#include "platform/log/log.h"

namespace fv {
namespace {

using platform::archive::File;
using platform::archive::FileException;

// Written containers always take "pyrc"; "qyrc" only selects the older key when reading.
constexpr std::string_view kMagic = "pyrc";
constexpr std::string_view kOlderMagic = "qyrc";
constexpr std::string_view kCheckText = "Document";
// Four magic bytes plus the 16-byte check block.
constexpr std::uint64_t kHeaderBytes = 20;

void StoreLittle(std::uint8_t* b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t LoadLittle(const std::uint8_t* b) {
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

// Volatile stores keep the key bytes from surviving as dead writes.
void Wipe(std::vector<std::uint8_t>& bytes) {
    volatile std::uint8_t* p = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) p[i] = 0;
}

// The key lives only as long as the cipher is set up.
std::unique_ptr<CBlowfish> MakeCipher(std::string_view password, bool older_scheme) {
    std::vector<std::uint8_t> key = CEncryptedFile::MakeKey(password, older_scheme);
    auto cipher = std::make_unique<CBlowfish>(key);
    // The cipher holds only its derived tables, so the raw key is zeroed at once.
    Wipe(key);
    return cipher;
}

}  // namespace

std::vector<std::uint8_t> CEncryptedFile::MakeKey(std::string_view password, bool older_scheme) {
    if (older_scheme) {
        // Eight characters of seven bits each shift in first-to-last, filling 56 bits; characters
        // past the eighth and every high bit are dropped. For "A" (0x41) bits is 0x41 << 49, so
        // key[0] is 0x82 and the other six bytes are 0.
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < 8; ++i)
            bits = bits << 7 | (i < password.size() ? static_cast<std::uint8_t>(password[i]) & 0x7F : 0);
        std::vector<std::uint8_t> key(7);
        for (int i = 0; i < 7; ++i) key[i] = static_cast<std::uint8_t>(bits >> (8 * (6 - i)));
        return key;
    }
    // Four chained digests give 64 bytes; the password is XORed over the first min(length, 64) of
    // them before the cut to 56, so characters past the 64th affect only the first digest.
    std::vector<std::uint8_t> k;
    Md5Digest digest = Md5({reinterpret_cast<const std::uint8_t*>(password.data()), password.size()});
    for (int round = 0; round < 4; ++round) {
        k.insert(k.end(), digest.begin(), digest.end());
        digest = Md5(digest);
    }
    for (std::size_t i = 0; i < password.size() && i < k.size(); ++i) k[i] ^= static_cast<std::uint8_t>(password[i]);
    k.resize(56);
    return k;
}

CEncryptedFile::CEncryptedFile(File& file, Mode mode) : file_(file), mode_(mode) {
    // A writer is bound to the plain document, which has no header to read.
    if (mode_ != Mode::reading) return;
    try {
        char magic[4] = {};
        file_.seek(0, File::Origin::begin);
        // A short read leaves magic_ empty, so the file is treated as no container.
        if (file_.read(magic, 4) == 4) magic_.assign(magic, 4);
    } catch (const FileException& e) {
        // Read as a plain document, whose reader meets the same file.
        platform::log::write("document", std::string("no container header read: ") + e.what());
    }
    is_container_ = magic_ == kMagic || magic_ == kOlderMagic;
}

bool CEncryptedFile::CheckPassword(std::string_view text) {
    DocumentPassword candidate;
    // Writing always uses the newer scheme whatever was read.
    candidate.Set(text, mode_ == Mode::reading && IsOlderScheme());
    if (!candidate.IsValidPassword()) return false;
    if (mode_ == Mode::writing) {
        password_ = candidate;
        return true;
    }
    const std::vector<std::uint8_t> block = ReadCheckBlock(candidate.GetText());
    // Bytes 4 to 11 must spell "Document"; the password and flags are kept only when they do.
    if (block.empty() || std::memcmp(block.data() + 4, kCheckText.data(), kCheckText.size()) != 0) return false;
    password_ = candidate;
    flags_ = LoadLittle(block.data());
    return true;
}

std::vector<std::uint8_t> CEncryptedFile::ReadCheckBlock(std::string_view password) {
    std::vector<std::uint8_t> block(16);
    try {
        file_.seek(4, File::Origin::begin);
        // Bytes 4 to 19; a short read answers an empty block.
        if (file_.read(block.data(), block.size()) != block.size()) return {};
    } catch (const FileException&) {
        return {};
    }
    MakeCipher(password, IsOlderScheme())->Decrypt(block.data(), block.size());
    return block;
}

int CEncryptedFile::Write(File& target) {
    // Without a valid password nothing is written to the target.
    if (!HasPassword()) return kFileError;
    try {
        WriteBody(target);
    } catch (const FileException&) {
        return kFileError;
    }
    return kDone;
}

void CEncryptedFile::WriteBody(File& target) {
    const auto cipher = MakeCipher(password_.GetText(), false);
    target.write(kMagic.data(), kMagic.size());
    std::uint8_t check[16];
    StoreLittle(check, flags_);
    std::memcpy(check + 4, kCheckText.data(), kCheckText.size());
    // Skip count 0, so a reader finds the body right after the 20 header bytes.
    StoreLittle(check + 12, 0);
    cipher->Encrypt(check, sizeof check);
    target.write(check, sizeof check);

    // Eight spare bytes let the last chunk take its padding: with 1023 bytes read, pad is 1 and
    // 1024 bytes go out, but with 1020 read, pad is 4.
    std::vector<std::uint8_t> chunk(kChunk + 8);
    file_.seek(0, File::Origin::begin);
    std::size_t got = 0;
    while ((got = file_.read(chunk.data(), kChunk)) == kChunk) {
        cipher->Encrypt(chunk.data(), kChunk);
        target.write(chunk.data(), kChunk);
    }
    // The pad is 1 to 8, never 0: a last chunk of whole blocks, including an empty one after an
    // exact multiple of 1024, gets a full block of eights, so the reader always finds padding.
    const std::size_t pad = 8 - got % 8;
    std::fill_n(chunk.data() + got, pad, static_cast<std::uint8_t>(pad));
    cipher->Encrypt(chunk.data(), got + pad);
    target.write(chunk.data(), got + pad);
    target.flush();
}

int CEncryptedFile::Read(File& target) {
    try {
        return ReadBody(target);
    } catch (const FileException&) {
        return kFileError;
    }
}

int CEncryptedFile::ReadBody(File& target) {
    const std::uint64_t length = file_.length();
    // A bare header answers kNoBody before the check block is read.
    if (length == kHeaderBytes) return kNoBody;
    const std::vector<std::uint8_t> block = ReadCheckBlock(password_.GetText());
    if (block.empty()) return kBadContainer;
    flags_ = LoadLittle(block.data());
    // The skip count comes from the deciphered block; the 64-bit sum with 20 cannot wrap.
    const std::uint64_t skip = LoadLittle(block.data() + 12);
    if (kHeaderBytes + skip > length) return kBadContainer;
    const std::uint64_t body = length - kHeaderBytes - skip;
    if (body == 0) return kNoBody;
    // Every chunk was whole blocks, so any other body length is not this container.
    if (body % 8 != 0) return kBadContainer;

    const auto cipher = MakeCipher(password_.GetText(), IsOlderScheme());
    file_.seek(static_cast<std::int64_t>(kHeaderBytes + skip), File::Origin::begin);
    std::vector<std::uint8_t> chunk(kChunk);
    // consumed counts from the start of the file; the chunk that reaches the length is the last
    // and carries the padding.
    for (std::uint64_t consumed = kHeaderBytes + skip;;) {
        const std::size_t got = file_.read(chunk.data(), kChunk);
        if (got == 0) break;
        cipher->Decrypt(chunk.data(), got);
        consumed += got;
        if (consumed < length) {
            target.write(chunk.data(), got);
            continue;
        }
        // The last byte p must be 1 to 8 and the last p bytes all equal p; trailing 03 03 03
        // removes three bytes. A wrong password usually deciphers to a byte that fails this.
        const std::uint8_t pad = chunk[got - 1];
        if (pad < 1 || pad > 8 || pad > got) return kBadContainer;
        if (!std::all_of(chunk.begin() + static_cast<std::ptrdiff_t>(got - pad), chunk.begin() + got,
                         [pad](std::uint8_t b) { return b == pad; }))
            return kBadContainer;
        target.write(chunk.data(), got - pad);
        break;
    }
    target.flush();
    return kDone;
}

}  // namespace fv
