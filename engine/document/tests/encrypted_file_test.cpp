// The password container: its layout, Blowfish and MD5 against published
// vectors, both directions against pycryptodome and hashlib, and damaged
// containers.

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "engine/document/crypto/blowfish.h"
#include "engine/document/crypto/encrypted_file.h"
#include "engine/document/crypto/md5.h"
#include "platform/archive/memory_file.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using platform::archive::MemoryFile;

// The path of the Python reference script, under the test data folder the build gives in
// ORVANE_TEST_DATA.
const std::string kReference = std::string(ORVANE_TEST_DATA) + "/data/container_reference.py";

// The bytes come from a fixed seed, so every run gives the same content for the same size and
// seed.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(random() & 0xFF);
    return s;
}

// The container of `plain` as the engine writes it.
std::string Enclose(const std::string& plain, std::string_view password, std::uint32_t flags = 0) {
    MemoryFile source(plain), target;
    CEncryptedFile container(source, CEncryptedFile::Mode::writing);
    // In writing mode, CheckPassword sets the password, and it must accept it before Write.
    EXPECT_TRUE(container.CheckPassword(password));
    container.SetFlags(flags);
    EXPECT_EQ(container.Write(target), CEncryptedFile::kDone);
    return std::string(target.view());
}

struct Opened {
    bool accepted = false;
    int result = -1;
    std::uint32_t flags = 0;
    std::string plain;
};

// Opens the bytes as a container with the given password. A refused password returns at once with
// result -1 and no plain text. Otherwise the result of Read, the stored flags and the plain bytes
// are kept.
Opened Disclose(const std::string& bytes, std::string_view password) {
    MemoryFile source(bytes), target;
    CEncryptedFile container(source, CEncryptedFile::Mode::reading);
    EXPECT_TRUE(container.IsContainer());
    Opened opened;
    opened.accepted = container.CheckPassword(password);
    if (!opened.accepted) return opened;
    opened.result = container.Read(target);
    opened.flags = container.GetFlags();
    opened.plain = std::string(target.view());
    return opened;
}

TEST(Blowfish, PublishedVectors) {
    struct Vector {
        std::array<std::uint8_t, 8> key;
        std::uint32_t plain_left, plain_right, left, right;
    } vectors[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0x4EF99745, 0x6198DD78},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFF, 0xFFFFFFFF, 0x51866FD5, 0xB85ECB8A},
        {{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}, 0x11111111, 0x11111111, 0x61F9C380, 0x2281B096},
    };
    for (const Vector& v : vectors) {
        // Each vector is enciphered and then deciphered, so both directions of the cipher are
        // checked with one key.
        const CBlowfish cipher(v.key);
        std::uint32_t l = v.plain_left, r = v.plain_right;
        cipher.EncryptBlock(l, r);
        EXPECT_EQ(l, v.left);
        EXPECT_EQ(r, v.right);
        cipher.DecryptBlock(l, r);
        EXPECT_EQ(l, v.plain_left);
        EXPECT_EQ(r, v.plain_right);
    }
}

TEST(Md5, PublishedVectors) {
    const auto hex = [](const Md5Digest& d) {
        std::string s;
        // Each byte gives two lowercase hex digits, high nibble first.
        for (std::uint8_t b : d) s += "0123456789abcdef"[b >> 4], s += "0123456789abcdef"[b & 15];
        return s;
    };
    const auto md5 = [](std::string_view text) {
        return Md5({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    };
    EXPECT_EQ(hex(md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(hex(md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(hex(md5("12345678901234567890123456789012345678901234567890123456789012345678901234567890")),
              "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(EncryptedFile, LayoutOfWholeAndPartialChunks) {
    const std::string whole = RandomBytes(1024, 1);
    const std::string container = Enclose(whole, "secret");
    // The container is a 4-byte magic, a 16-byte check block and the body. One more 8-byte block
    // follows because 1024 is a whole number of blocks, so the padding fills a block of its own.
    ASSERT_EQ(container.size(), 4u + 16 + 1024 + 8);
    EXPECT_EQ(container.substr(0, 4), "pyrc");
    // the last block is the padding alone: eight bytes of value 8
    const auto key = CEncryptedFile::MakeKey("secret", false);
    const CBlowfish cipher(key);
    std::string tail = container.substr(container.size() - 8);
    cipher.Decrypt(reinterpret_cast<std::uint8_t*>(tail.data()), 8);
    EXPECT_EQ(tail, std::string(8, '\x08'));
    // The check block deciphers to four zero bytes, Document, and four more zero bytes. The
    // damaged-container test writes a skip count into those last four.
    std::string check = container.substr(4, 16);
    cipher.Decrypt(reinterpret_cast<std::uint8_t*>(check.data()), 16);
    EXPECT_EQ(check, std::string(4, '\0') + "Document" + std::string(4, '\0'));

    // 1030 bytes is 1024 plus 6, so two bytes of padding complete the last block and the size is
    // 1024 + 8, as it is for 1024.
    EXPECT_EQ(Enclose(RandomBytes(1030, 2), "secret").size(), 4u + 16 + 1024 + 8);  // 6 + 2
    // An empty body still gets the one padding block.
    EXPECT_EQ(Enclose("", "secret").size(), 4u + 16 + 8);
}

TEST(EncryptedFile, RoundTripKeepsBytesAndFlags) {
    // The sizes sit just below, at and just above the 8-byte block and the 1024-byte chunk.
    for (std::size_t size : {0u, 1u, 7u, 8u, 1023u, 1024u, 1025u, 5000u}) {
        const std::string plain = RandomBytes(size, static_cast<unsigned>(size));
        const Opened opened =
            Disclose(Enclose(plain, "Pass word 56", CEncryptedFile::kPrintNotPermitted), "Pass word 56");
        ASSERT_TRUE(opened.accepted) << size;
        EXPECT_EQ(opened.result, CEncryptedFile::kDone) << size;
        EXPECT_EQ(opened.flags, CEncryptedFile::kPrintNotPermitted) << size;
        EXPECT_EQ(opened.plain, plain) << size;
    }
}

TEST(EncryptedFile, PasswordsAreCheckedAsDocumentPasswords) {
    MemoryFile plain(std::string("x"));
    CEncryptedFile writer(plain, CEncryptedFile::Mode::writing);
    // Empty, 57-character and tab-containing passwords are refused, leaving no password, so Write
    // gives kFileError. 56 printable characters are accepted.
    EXPECT_FALSE(writer.CheckPassword(""));
    EXPECT_FALSE(writer.CheckPassword(std::string(57, 'a')));
    EXPECT_FALSE(writer.CheckPassword("tab\there"));
    EXPECT_FALSE(writer.HasPassword());
    MemoryFile target;
    EXPECT_EQ(writer.Write(target), CEncryptedFile::kFileError);
    EXPECT_TRUE(writer.CheckPassword(std::string(56, '~')));
    EXPECT_TRUE(writer.HasPassword());

    const std::string container = Enclose("document", "right");
    EXPECT_FALSE(Disclose(container, "wrong").accepted);
    // A prefix of the right password is refused, so the check covers the whole password.
    EXPECT_FALSE(Disclose(container, "righ").accepted);
    EXPECT_TRUE(Disclose(container, "right").accepted);
}

TEST(EncryptedFile, DamagedContainersAreRefused) {
    const std::string plain = RandomBytes(100, 3);
    const std::string good = Enclose(plain, "pw");
    const auto key = CEncryptedFile::MakeKey("pw", false);
    const CBlowfish cipher(key);
    // A container whose last block deciphers to `last`.
    const auto with_last_block = [&](std::string last) {
        cipher.Encrypt(reinterpret_cast<std::uint8_t*>(last.data()), 8);
        return good.substr(0, good.size() - 8) + last;
    };
    // Builds a check block whose last four bytes hold skip, low byte first, enciphers it and puts
    // it in place of the original; the rest of the container stays.
    const auto with_check = [&](std::uint32_t skip) {
        std::string check = std::string(4, '\0') + "Document";
        for (int i = 0; i < 4; ++i) check.push_back(static_cast<char>(skip >> (8 * i)));
        cipher.Encrypt(reinterpret_cast<std::uint8_t*>(check.data()), 16);
        return good.substr(0, 4) + check + good.substr(20);
    };
    // Padding of 0 or 9 is outside 1 to 8, and differing pad bytes do not match each other. A body
    // cut by 3 bytes is not whole blocks, and a skip of 0x7FFFFFF0 runs past the file. A container
    // that ends right after the check block gives kNoBody instead.
    struct Case {
        const char* what;
        std::string container;
        int result;
    } cases[] = {
        {"pad byte 0", with_last_block(std::string(8, '\0')), CEncryptedFile::kBadContainer},
        {"pad byte 9", with_last_block(std::string(8, '\x09')), CEncryptedFile::kBadContainer},
        {"pad bytes differ", with_last_block(std::string(6, 'x') + "\x01\x02"), CEncryptedFile::kBadContainer},
        {"body not whole blocks", good.substr(0, good.size() - 3), CEncryptedFile::kBadContainer},
        {"skip beyond the file", with_check(0x7FFFFFF0), CEncryptedFile::kBadContainer},
        {"nothing after the check block", good.substr(0, 20), CEncryptedFile::kNoBody},
    };
    for (const Case& c : cases) {
        const Opened opened = Disclose(c.container, "pw");
        // Every damaged container still accepts the password, so each failure comes from Read.
        ASSERT_TRUE(opened.accepted) << c.what;
        EXPECT_EQ(opened.result, c.result) << c.what;
    }
    // The magic and five bytes are too short for the 16-byte check block, so CheckPassword
    // refuses. A password forced with SetPassword then makes Read return kBadContainer.
    MemoryFile tiny("pyrc" + std::string(5, '\0')), out;
    CEncryptedFile short_check(tiny, CEncryptedFile::Mode::reading);
    EXPECT_FALSE(short_check.CheckPassword("pw"));
    short_check.SetPassword([] {
        DocumentPassword p;
        p.Set("pw", false);
        return p;
    }());
    EXPECT_EQ(short_check.Read(out), CEncryptedFile::kBadContainer);

    MemoryFile plain_file(std::string("plain document"));
    // Bytes without the container's magic are not taken as a container.
    EXPECT_FALSE(CEncryptedFile(plain_file, CEncryptedFile::Mode::reading).IsContainer());
}

// The engine's container opens in pycryptodome and the other way round,
// in both key schemes and with skipped bytes; wrong passwords are refused
// on both sides.
TEST(EncryptedFile, PythonReferenceReadsAndWritesTheSameContainers) {
    testsupport::TempDir dir("container");
    const std::string plain = RandomBytes(3000, 4);
    testsupport::write_file(dir / "plain", plain);

    // The engine writes with flags 1. The script must decrypt with exit code 0, print 1 and give
    // back the plain bytes. It must exit with code 4 for a password that differs in one character.
    testsupport::write_file(dir / "engine.pyrc", Enclose(plain, "Flower shop 2024!", 1));
    auto decrypted = testsupport::run(
        {"/usr/bin/python3", kReference, "decrypt", dir / "engine.pyrc", dir / "by_python", "Flower shop 2024!"});
    ASSERT_EQ(decrypted.exit_code, 0);
    EXPECT_EQ(decrypted.out, "1\n");
    EXPECT_EQ(testsupport::read_file(dir / "by_python"), plain);
    EXPECT_EQ(testsupport::run(
                  {"/usr/bin/python3", kReference, "decrypt", dir / "engine.pyrc", dir / "x", "Flower shop 2025!"})
                  .exit_code,
              4);

    struct Case {
        const char* what;
        std::vector<std::string> options;
        const char* password;
        std::uint32_t flags;
    } cases[] = {
        {"pyrc", {"--flags", "0"}, "Flower shop 2024!", 0},
        {"pyrc, printing not permitted, skipped bytes", {"--flags", "1", "--skip", "24"}, "p", 1},
        {"qyrc", {"--older"}, "8 chars.", 0},
        {"qyrc, short password", {"--older", "--flags", "1"}, "abc", 1},
    };
    // In each case the script encrypts and the engine reads. The options choose the flags, skipped
    // bytes or the older scheme, and the flags the engine reads must be the ones given.
    for (const Case& c : cases) {
        std::vector<std::string> argv{"/usr/bin/python3", kReference,       "encrypt",
                                      dir / "plain",      dir / "python.c", c.password};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(testsupport::run(argv).exit_code, 0) << c.what;
        const std::string container = testsupport::read_file(dir / "python.c");
        const Opened opened = Disclose(container, c.password);
        ASSERT_TRUE(opened.accepted) << c.what;
        EXPECT_EQ(opened.result, CEncryptedFile::kDone) << c.what;
        EXPECT_EQ(opened.flags, c.flags) << c.what;
        EXPECT_EQ(opened.plain, plain) << c.what;
        EXPECT_FALSE(Disclose(container, "not it").accepted) << c.what;
    }
}

// The older scheme takes the low seven bits of at most eight characters.
TEST(EncryptedFile, OlderSchemeKeyIsSevenBytes) {
    // Only the first eight characters count: 8 × 7 = 56 bits fit in 7 bytes, so IJ changes
    // nothing. The newer scheme's key for pw is 56 bytes.
    const auto key = CEncryptedFile::MakeKey("ABCDEFGHIJ", true);
    ASSERT_EQ(key.size(), 7u);
    // 'A'..'H' = 0x41..0x48: 1000001 1000010 1000011 1000100 1000101 1000110 1000111 1001000
    EXPECT_EQ(key, (std::vector<std::uint8_t>{0x83, 0x0A, 0x1C, 0x48, 0xB1, 0xA3, 0xC8}));
    EXPECT_EQ(CEncryptedFile::MakeKey("ABCDEFGH", true), key);
    EXPECT_EQ(CEncryptedFile::MakeKey("pw", false).size(), 56u);
}

}  // namespace
}  // namespace fv
