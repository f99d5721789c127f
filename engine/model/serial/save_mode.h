#pragma once
// How a form is written (the form root's SaveMode).

#include <cstdint>

namespace fv {

enum FvSaveMode : std::int32_t {
    kSaveModeCurrent = 0,              // tagged chunks, current signature
    kSaveModeLegacy = 1,               // legacy signature, object records, version-10 records
    kSaveModeLegacySignature = 2,      // tagged chunks with the legacy signature
    kSaveModeLegacySignatureOnce = 3,  // as 2 for one write, then back to 0
};

}  // namespace fv
