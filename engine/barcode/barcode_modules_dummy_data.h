#pragma once
// CQRDummyData: the repeated dummy text on which QR cells are sized before
// the real data are drawn, so that a symbol keeps its size whatever it
// carries.

#include <cstdint>
#include <string>

namespace fv {

class CQRDummyData {
public:
    // Kinds: 2 digits "0123456789", 3 the bytes 0x01-0x09 and 0x10, 4
    // "あいうえおかきくけこ" in code page 932, any other the letters A-Z.
    // The kind's pattern is repeated and cut at `length` bytes (a
    // double-byte character may be cut in half); 0 or less gives nothing.
    void Generate(int kind, int length);

    const std::uint8_t* GetData() const;
    std::int32_t GetLength() const { return static_cast<std::int32_t>(data_.size()); }

private:
    std::string data_;
};

}  // namespace fv
