/*
 * Each thread owns a context; a scope installs its list and restores the previous one on
 * destruction, even during unwinding.
 */
#include "engine/model/serial/serialize_context.h"

namespace fv {

thread_local CSerializeContext g_SerializeContext;

CSerializeContextScope::CSerializeContextScope(CTempFileList* list) : previous_(g_SerializeContext.TempFileList) {
    g_SerializeContext.TempFileList = list;
}

CSerializeContextScope::~CSerializeContextScope() { g_SerializeContext.TempFileList = previous_; }

}  // namespace fv
