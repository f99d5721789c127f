#pragma once
// One row or column of a QR matrix as bits, module i in bit i % 64 of word
// i / 64, so that a whole line is compared with its neighbours in a few
// shifts and masks. N words hold lines of up to 64 N modules.

#include <array>
#include <cstdint>

namespace fv {

template <int N>
struct QRLineBits {
    std::array<std::uint64_t, N> words{};

    // Modules 0 to n - 1.
    static QRLineBits FirstN(int n) {
        QRLineBits b;
        for (int i = 0; i < N; ++i) {
            const int in_word = n - 64 * i;
            b.words[i] = in_word >= 64 ? ~std::uint64_t{0} : in_word <= 0 ? 0 : (std::uint64_t{1} << in_word) - 1;
        }
        return b;
    }
    static QRLineBits Only(int i) {
        QRLineBits b;
        b.Set(i, true);
        return b;
    }

    bool Test(int i) const { return (words[i / 64] >> (i % 64)) & 1; }
    void Set(int i, bool on) {
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        words[i / 64] = on ? words[i / 64] | bit : words[i / 64] & ~bit;
    }

    // Bit i of the result is bit i + k of this line: the module k further
    // on (0 past the end). 0 < k < 64.
    QRLineBits Ahead(int k) const {
        QRLineBits r;
        for (int i = 0; i < N; ++i) {
            r.words[i] = words[i] >> k;
            if (i + 1 < N) r.words[i] |= words[i + 1] << (64 - k);
        }
        return r;
    }
    // Bit i of the result is bit i - k: the module k before (0 before the
    // start). 0 < k < 64.
    QRLineBits Behind(int k) const {
        QRLineBits r;
        for (int i = 0; i < N; ++i) {
            r.words[i] = words[i] << k;
            if (i > 0) r.words[i] |= words[i - 1] >> (64 - k);
        }
        return r;
    }

    // Counted in the word itself: without a popcount instruction in the
    // target, std::popcount is a library call per word.
    int Count() const {
        int n = 0;
        for (std::uint64_t w : words) {
            w -= (w >> 1) & 0x5555555555555555u;
            w = (w & 0x3333333333333333u) + ((w >> 2) & 0x3333333333333333u);
            w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
            n += static_cast<int>((w * 0x0101010101010101u) >> 56);
        }
        return n;
    }
    bool Any() const {
        std::uint64_t any = 0;
        for (const std::uint64_t w : words) any |= w;
        return any != 0;
    }

    friend QRLineBits operator&(QRLineBits a, const QRLineBits& b) {
        for (int i = 0; i < N; ++i) a.words[i] &= b.words[i];
        return a;
    }
    friend QRLineBits operator|(QRLineBits a, const QRLineBits& b) {
        for (int i = 0; i < N; ++i) a.words[i] |= b.words[i];
        return a;
    }
    friend QRLineBits operator^(QRLineBits a, const QRLineBits& b) {
        for (int i = 0; i < N; ++i) a.words[i] ^= b.words[i];
        return a;
    }
    friend QRLineBits operator~(QRLineBits a) {
        for (std::uint64_t& w : a.words) w = ~w;
        return a;
    }
};

}  // namespace fv
