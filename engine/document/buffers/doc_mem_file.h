#pragma once
// CDocMemFile: the data stream of an output document, held whole in memory
// while the document is written or read, so that appending a page costs no
// file I/O and pages are read by seeking in memory. Its storage grows
// geometrically (platform::archive::MemoryFile), so a long document is not
// copied over and over as it grows.

#include "platform/archive/memory_file.h"

namespace fv {

class CDocMemFile : public platform::archive::MemoryFile {
public:
    // Frees the bytes; the stream is empty and at position 0.
    void Release() {
        release();
        seek(0, Origin::begin);
    }
};

}  // namespace fv
