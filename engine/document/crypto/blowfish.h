#pragma once
// Blowfish (16 rounds, the published key schedule and initial tables) in
// ECB mode, as the password container of output documents uses it: each
// 8-byte block is enciphered by itself, its halves being the little-endian
// words of bytes 0-3 (left) and 4-7 (right).

#include <cstddef>
#include <cstdint>
#include <span>

namespace fv {

class CBlowfish {
public:
    // 1 to 56 key bytes, taken cyclically, four at a time, most significant
    // first, into the P-array.
    explicit CBlowfish(std::span<const std::uint8_t> key);
    ~CBlowfish();
    CBlowfish(const CBlowfish&) = delete;
    CBlowfish& operator=(const CBlowfish&) = delete;

    void EncryptBlock(std::uint32_t& left, std::uint32_t& right) const;
    void DecryptBlock(std::uint32_t& left, std::uint32_t& right) const;
    // In place; `size` is a multiple of 8 (a partial last block is left as
    // it is).
    void Encrypt(std::uint8_t* data, std::size_t size) const;
    void Decrypt(std::uint8_t* data, std::size_t size) const;

private:
    std::uint32_t F(std::uint32_t x) const;

    std::uint32_t p_[18];
    std::uint32_t s_[4][256];
};

}  // namespace fv
