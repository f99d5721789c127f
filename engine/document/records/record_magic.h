#pragma once
// The magic numbers that begin the records of an output document, as
// little-endian DWORDs (the bytes in the file are given beside them).

#include <cstdint>

namespace fv {

inline constexpr std::uint32_t kMagicDocument = 0x6372641A;           // 1A 64 72 63
inline constexpr std::uint32_t kMagicSpoolDocument = 0x1A6C7073;      // 73 70 6C 1A
inline constexpr std::uint32_t kMagicPageSettings = 0x6370681A;       // 1A 68 70 63
inline constexpr std::uint32_t kMagicFormIndex = 0x6366691A;          // 1A 69 66 63
inline constexpr std::uint32_t kMagicPageIndex = 0x6370691A;          // 1A 69 70 63
inline constexpr std::uint32_t kMagicResourceDirectory = 0x6364721A;  // 1A 72 64 63

}  // namespace fv
