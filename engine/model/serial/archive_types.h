#pragma once
// The archive types under the engine's own names.

#include "platform/archive/archive.h"

namespace fv {

using CArchive = platform::archive::Archive;
using CRuntimeClass = platform::archive::RuntimeClass;
using CObject = platform::archive::Object;
using CArchiveException = platform::archive::ArchiveException;

}  // namespace fv
