#pragma once
// String lists (value type 11): the child lists of divided PDF417 and QR sets.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/serial/archive_types.h"

namespace fv {

using CStringList = std::vector<std::string>;  // UTF-8 texts, in order

// Empties `target` and appends copies of `source`'s texts in order.
void CopyStringList(CStringList& target, const CStringList& source);
// False when both hold the same texts (byte for byte) in the same order.
bool StringListsDiffer(const CStringList& a, const CStringList& b);
// 4 + the sum of (length + 5) over the texts, lengths in code-page-932
// bytes: the list's size in the output document's value records.
std::uint32_t GetStringListSize(const CStringList& list);
// Storing: a DWORD count, then per text n = its length + 1 (DWORD) and its n
// bytes in code page 932 with the terminating NUL. Loading reads the same;
// a text whose bytes start with 0xFE 0xFF holds UTF-16 units after them.
void SerializeStringList(CStringList& list, CArchive& ar);

}  // namespace fv
