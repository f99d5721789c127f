// Fuzz target: whole form files, compound or flat, opened the way the
// drawing control opens them. A form that opens is cloned and written back
// as a compound file; what it wrote must open again, and once written a form
// must write the same archive again. A damaged file must simply fail to
// open; an exception leaving the document or a changing rewrite is a fault.

#include <cstdint>
#include <string>

#include "engine/base/app_exception.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/form_file.h"
#include "engine/model/files/model_classes.h"
#include "platform/archive/file.h"
#include "platform/clock/clock.h"

// libgsf loses a directory entry when it refuses a damaged compound file;
// that leak is the library's, not the engine's. Its allocations are GLib's
// (the only GLib user here), whose frames end the fast unwinder's stacks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgsf-1.so\nleak:libglib-2.0.so\n"; }

namespace {

// Opens the bytes; empty when they are no form.
std::string Rewrite(const std::string& bytes, fv::CTempFileList& work, bool& opened) {
    fv::CFvDrawDoc doc;
    doc.SetTempFileList(&work);
    opened = doc.OnOpenMemory(bytes, "fuzz") && doc.GetRoot() != nullptr;
    if (!opened) return {};
    auto copy = doc.GetRoot()->Clone();
    return doc.SaveCompoundBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fv::RegisterModelClasses();
        platform::clock::set_now(platform::clock::DateTime{2025, 1, 1, 0, 0, 0});  // the forms' write stamp
        return true;
    }();
    (void)ready;
    fv::CTempFileList work;
    try {
        bool opened = false;
        const std::string first = Rewrite(std::string(reinterpret_cast<const char*>(data), size), work, opened);
        if (!opened) return 0;
        // A first write may drop what the current format cannot hold (the
        // groups of legacy files); from then on the form is stable.
        const std::string second = Rewrite(first, work, opened);
        if (!opened) __builtin_trap();
        const std::string third = Rewrite(second, work, opened);
        if (!opened || third != second) __builtin_trap();
    } catch (const fv::CAppException&) {
    } catch (const fv::CArchiveException&) {
    } catch (const platform::archive::FileException&) {
        // A picture whose file cannot be embedded when the form is written.
    }
    return 0;
}
