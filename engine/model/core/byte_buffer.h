#pragma once
// CByteBuffer: a 32-bit byte count and the bytes it owns (the data of PDF417,
// QR and barcode objects, values of type 10).

#include <cstdint>
#include <memory>
#include <string_view>

namespace fv {

class CByteBuffer {
public:
    CByteBuffer() = default;
    CByteBuffer(const void* data, std::uint32_t size);
    explicit CByteBuffer(std::string_view bytes);
    CByteBuffer(const CByteBuffer& other) { *this = other; }
    CByteBuffer(CByteBuffer&&) noexcept = default;
    // Frees, then copies the count and the bytes.
    CByteBuffer& operator=(const CByteBuffer& other);
    CByteBuffer& operator=(CByteBuffer&&) noexcept = default;

    std::uint32_t GetSize() const { return size_; }
    // Null when there are no bytes (after Free the count stays).
    const std::uint8_t* GetData() const { return data_.get(); }
    std::string_view View() const;
    // Deletes the bytes; the count stays.
    void Free() { data_.reset(); }

    // Same count and same bytes.
    bool operator==(const CByteBuffer& other) const;

private:
    std::uint32_t size_ = 0;
    std::unique_ptr<std::uint8_t[]> data_;
};

}  // namespace fv
