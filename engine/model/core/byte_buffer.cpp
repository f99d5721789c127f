/*
 * Allocates, copies and compares the bytes a CByteBuffer owns. The count is kept apart from the
 * bytes, so a freed buffer keeps its count while holding no bytes.
 */
#include "engine/model/core/byte_buffer.h"

#include <cstring>

namespace fv {

CByteBuffer::CByteBuffer(const void* data, std::uint32_t size) : size_(size) {
    if (size > 0) {
        data_ = std::make_unique<std::uint8_t[]>(size);
        // With null data the bytes stay zero, because make_unique value-initializes them. A size
        // of 0 allocates nothing.
        if (data != nullptr) std::memcpy(data_.get(), data, size);
    }
}

CByteBuffer::CByteBuffer(std::string_view bytes)
    : CByteBuffer(bytes.data(), static_cast<std::uint32_t>(bytes.size())) {}

CByteBuffer& CByteBuffer::operator=(const CByteBuffer& other) {
    if (this == &other) return *this;
    Free();
    size_ = other.size_;
    // A freed source has a count but no bytes: the copy has none either.
    if (size_ > 0 && other.data_) {
        data_ = std::make_unique<std::uint8_t[]>(size_);
        std::memcpy(data_.get(), other.data_.get(), size_);
    }
    return *this;
}

std::string_view CByteBuffer::View() const {
    return data_ ? std::string_view(reinterpret_cast<const char*>(data_.get()), size_) : std::string_view();
}

bool CByteBuffer::operator==(const CByteBuffer& other) const {
    if (size_ != other.size_) return false;
    // Two freed buffers with a count of 5 compare equal, but a freed one and a filled one with
    // that count do not.
    if (!data_ || !other.data_) return !data_ && !other.data_;
    return std::memcmp(data_.get(), other.data_.get(), size_) == 0;
}

}  // namespace fv
