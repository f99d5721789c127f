#pragma once
// The data of QR and PDF417 symbols: the bytes to encode, or (DataType 1)
// the name of a file whose contents are encoded.

#include <cstdint>
#include <string>

#include "engine/model/core/byte_buffer.h"
#include "engine/model/serial/archive_types.h"

namespace fv {

// A DWORD length, then that many bytes. The length read is checked against
// the rest of the stream before anything is allocated.
void SerializeSymbolData(CArchive& ar, CByteBuffer& data);

// The data bytes as a file name: code page 932, cut at the first NUL.
std::string DataAsFileName(const CByteBuffer& data);
// Reads the whole file `name` (resolved like the engine's data files) into
// `out`. False, with nothing thrown, for an empty name or a file that cannot
// be found, opened or read, or that is larger than a buffer can hold.
bool ReadSymbolDataFile(const std::string& name, CByteBuffer& out);

}  // namespace fv
