/*
 * Holds the symbol data helpers: the Data record as a u32 byte count followed by the bytes, those
 * bytes read as a code-page-932 file name, and a named file loaded whole into a buffer. The file
 * loader reports every failure as false.
 */
#include "engine/model/symbols/fv_qr_pdf_data.h"

#include <fstream>
#include <limits>
#include <string_view>

#include "engine/model/core/file_paths.h"
#include "platform/text/cp932.h"

namespace fv {

void SerializeSymbolData(CArchive& ar, CByteBuffer& data) {
    if (ar.is_storing()) {
        // A buffer whose bytes were freed keeps its count but has nothing to write.
        const std::string_view bytes = data.View();
        ar.write_u32(static_cast<std::uint32_t>(bytes.size()));
        if (!bytes.empty()) ar.write_bytes(bytes.data(), bytes.size());
        return;
    }
    const std::uint32_t length = ar.read_u32();
    // The length is checked against the archive before any bytes are read; a zero length gives an
    // empty buffer.
    ar.ensure_available(length);
    data = length == 0 ? CByteBuffer() : CByteBuffer(ar.read_bytes(length));
}

std::string DataAsFileName(const CByteBuffer& data) {
    const std::string_view bytes = data.View();
    // The name is cut at the first NUL; without one, find gives npos and substr keeps every byte,
    // so "a.txt" followed by a NUL and "zz" gives "a.txt".
    return platform::text::from_cp932(bytes.substr(0, bytes.find('\0')));
}

bool ReadSymbolDataFile(const std::string& name, CByteBuffer& out) {
    if (name.empty()) return false;
    std::string path;
    // The engine keeps no folders for data files: the name is used as it is.
    if (ResolveFilePath(path, "", name, false) != kPathOk) return false;
    if (GetFileAccessStatus(path, false) != kPathOk) return false;
    // Exceptions from the stream or the allocation end as false too, and out is set only after a
    // full read.
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) return false;
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        // A negative tellg result means failure. Files larger than 4294967295 bytes are refused,
        // keeping the size within the u32 count the data record stores.
        if (size < 0 || static_cast<std::uint64_t>(size) > std::numeric_limits<std::uint32_t>::max()) return false;
        file.seekg(0, std::ios::beg);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        if (!file.read(bytes.data(), size)) return false;
        out = CByteBuffer(bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace fv
