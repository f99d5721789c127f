#pragma once
// The MD5 message digest (RFC 1321), from which the password container
// makes its key.

#include <array>
#include <cstdint>
#include <span>

namespace fv {

using Md5Digest = std::array<std::uint8_t, 16>;

Md5Digest Md5(std::span<const std::uint8_t> message);

}  // namespace fv
