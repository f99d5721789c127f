/*
 * Implements the Blowfish block cipher on a P-array and four S-boxes that the constructor fills
 * from the key. EncryptBlock and DecryptBlock run the rounds on two 32-bit halves, and Encrypt and
 * Decrypt walk a buffer in 8-byte blocks, loading each half as a little-endian word. The tables
 * are the only state: they are built once, read by every later call and zeroed by the destructor.
 */
#include "engine/document/crypto/blowfish.h"

#include <cstring>
#include <stdexcept>

namespace fv {
namespace {

#include "engine/document/crypto/blowfish_tables.inc"

std::uint32_t LoadLittle(const std::uint8_t* b) {
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

void StoreLittle(std::uint8_t* b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

CBlowfish::CBlowfish(std::span<const std::uint8_t> key) {
    if (key.empty() || key.size() > 56) throw std::invalid_argument("a Blowfish key has 1 to 56 bytes");
    std::memcpy(p_, kBlowfishInitialP, sizeof p_);
    std::memcpy(s_, kBlowfishInitialS, sizeof s_);
    std::size_t k = 0;
    for (std::uint32_t& p : p_) {
        std::uint32_t word = 0;
        // k wraps modulo the key size and carries from one word to the next, so with a 3-byte key
        // the first two words take bytes 0,1,2,0 and 1,2,0,1.
        for (int i = 0; i < 4; ++i, k = (k + 1) % key.size()) word = word << 8 | key[k];
        p ^= word;
    }
    // The block starts at zero and each output is enciphered again, so every step already uses the
    // entries replaced before it; the 9 encryptions for the P-array come before the 512 for the
    // S-boxes, and that order fixes the schedule.
    std::uint32_t left = 0, right = 0;
    for (int i = 0; i < 18; i += 2) {
        EncryptBlock(left, right);
        p_[i] = left;
        p_[i + 1] = right;
    }
    for (auto& box : s_) {
        for (int i = 0; i < 256; i += 2) {
            EncryptBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

// The key-dependent tables are wiped when the cipher goes.
CBlowfish::~CBlowfish() {
    // Volatile stores keep the zeroing from being dropped as dead writes to an object about to
    // end.
    volatile std::uint32_t* p = p_;
    for (std::size_t i = 0; i < 18; ++i) p[i] = 0;
    volatile std::uint32_t* s = &s_[0][0];
    for (std::size_t i = 0; i < 4 * 256; ++i) s[i] = 0;
}

std::uint32_t CBlowfish::F(std::uint32_t x) const {
    // The most significant byte of x indexes box 0 and the least box 3; the additions wrap modulo
    // 2^32.
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void CBlowfish::EncryptBlock(std::uint32_t& left, std::uint32_t& right) const {
    std::uint32_t l = left, r = right;
    // Each pass is two rounds with P[i] and P[i+1]; the final assignments undo the last swap of
    // the halves and whiten them with P[16] and P[17].
    for (int i = 0; i < 16; i += 2) {
        l ^= p_[i];
        r ^= F(l);
        r ^= p_[i + 1];
        l ^= F(r);
    }
    left = r ^ p_[17];
    right = l ^ p_[16];
}

void CBlowfish::DecryptBlock(std::uint32_t& left, std::uint32_t& right) const {
    std::uint32_t l = left, r = right;
    // The same rounds with the P-array taken from 17 down to 2, then P[0] and P[1] last, invert
    // EncryptBlock.
    for (int i = 17; i > 1; i -= 2) {
        l ^= p_[i];
        r ^= F(l);
        r ^= p_[i - 1];
        l ^= F(r);
    }
    left = r ^ p_[0];
    right = l ^ p_[1];
}

void CBlowfish::Encrypt(std::uint8_t* data, std::size_t size) const {
    // Only whole blocks are processed: with size 20 the loop handles bytes 0 to 15 and leaves 16
    // to 19.
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint32_t l = LoadLittle(data + i), r = LoadLittle(data + i + 4);
        EncryptBlock(l, r);
        StoreLittle(data + i, l);
        StoreLittle(data + i + 4, r);
    }
}

void CBlowfish::Decrypt(std::uint8_t* data, std::size_t size) const {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint32_t l = LoadLittle(data + i), r = LoadLittle(data + i + 4);
        DecryptBlock(l, r);
        StoreLittle(data + i, l);
        StoreLittle(data + i + 4, r);
    }
}

}  // namespace fv
