#pragma once
// The fields of a model record, written or read by one call so that each
// Serialize lists its fields once for both directions. Numbers are
// little-endian; texts are UTF-8 in memory and code page 932 in the archive.

#include <array>
#include <cstdint>
#include <string>

#include "engine/model/serial/archive_types.h"

namespace fv {

inline void SerializeField(CArchive& ar, std::int32_t& value) {
    if (ar.is_storing())
        ar.write_i32(value);
    else
        value = ar.read_i32();
}

inline void SerializeField(CArchive& ar, std::int64_t& value) {
    if (ar.is_storing())
        ar.write_i64(value);
    else
        value = ar.read_i64();
}

inline void SerializeField(CArchive& ar, std::uint32_t& value) {
    if (ar.is_storing())
        ar.write_u32(value);
    else
        value = ar.read_u32();
}

inline void SerializeField(CArchive& ar, std::int16_t& value) {
    if (ar.is_storing())
        ar.write_i16(value);
    else
        value = ar.read_i16();
}

inline void SerializeField(CArchive& ar, std::uint8_t& value) {
    if (ar.is_storing())
        ar.write_u8(value);
    else
        value = ar.read_u8();
}

inline void SerializeField(CArchive& ar, std::string& value) {
    if (ar.is_storing())
        ar.write_string(value);
    else
        value = ar.read_string();
}

template <std::size_t N>
void SerializeField(CArchive& ar, std::array<std::uint8_t, N>& block) {
    if (ar.is_storing())
        ar.write_bytes(block.data(), N);
    else
        ar.read_bytes(block.data(), N);
}

template <typename... Fields>
void SerializeFields(CArchive& ar, Fields&... fields) {
    (SerializeField(ar, fields), ...);
}

// The version word that opens a class's own record. Storing writes
// `stored`. Loading reads it when the object schema is 10 or more (records
// of older files have none) and otherwise answers `when_absent`.
inline std::uint32_t SerializeRecordVersion(CArchive& ar, std::uint32_t stored, std::uint32_t when_absent) {
    if (ar.is_storing()) {
        ar.write_u32(stored);
        return stored;
    }
    return ar.object_schema() >= 10 ? ar.read_u32() : when_absent;
}

// The record version every class writes in the legacy save mode.
inline constexpr std::uint32_t kLegacyRecordVersion = 10;

}  // namespace fv
