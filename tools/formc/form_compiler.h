#pragma once
// Compiling the text form of a report form into a form file, and dumping a
// form file as that text. A source the dump printed compiles into the same
// form file byte for byte, and dumping that file prints the source again.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/form_file.h"

namespace formc {

// A compiled form in memory: the document and the work files that hold its
// embedded pictures until it is written (deleted with it).
struct CompiledForm {
    std::unique_ptr<fv::CTempFileList> work_files;
    std::unique_ptr<fv::CFvDrawDoc> doc;
};

// The form document of a source text. Raises FormError naming the source,
// the line and what is wrong.
CompiledForm CompileForm(std::string_view xml, const std::string& source_name);

// Compiles the source file into a form file: a compound file, or with
// `flat` the bare archive. While the file is written the clock reads the
// form's UpdateTime (else its CreateTime, else 2000/01/01 00:00:00), so
// that the form information stamps that time and a build gives the same
// bytes each time.
void CompileFormFile(const std::string& source_path, const std::string& output_path, bool flat);

// The text of a form document. Parts the text form cannot carry (groups,
// which exist only in legacy files) are left out, each with a warning.
std::string DumpForm(const fv::CFvDrawDoc& doc, std::vector<std::string>* warnings = nullptr);
// Opens a form file (compound or flat) and dumps it; FormError when it is
// no readable form.
std::string DumpFormFile(const std::string& path, std::vector<std::string>* warnings = nullptr);

}  // namespace formc
