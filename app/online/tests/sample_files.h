#pragma once
// Files an update server serves, made for real: programs are copies of the
// machine's own executables, forms are written by the report engine, and
// databases by the installation's schema.
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/schema/database_files.h"
#include "engine/model/files/form_file.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_form_info.h"
#include "testsupport/testsupport.h"

namespace online_test {

// The bytes of a real program of this machine: "true" or "false".
inline std::string program_bytes(const char* which = "true") {
    return testsupport::read_file(std::filesystem::path("/usr/bin") / which);
}

// A form file (compound file) holding an empty form named `name`.
inline void write_form(const std::filesystem::path& file, const std::string& name = "ラベル") {
    fv::RegisterModelClasses();
    fv::CFvDrawDoc doc;
    doc.OnNewDocument();
    auto form = std::make_unique<fv::FvFedObject>();
    auto info = std::make_unique<fv::FvFormInfo>();
    info->Name = name;
    form->SetFormInfo(std::move(info));
    doc.SetRoot(std::move(form));
    doc.OnSaveDocument(file.string());
}

inline std::string form_bytes(const std::filesystem::path& work, const std::string& name = "ラベル") {
    const std::filesystem::path file = work / ("sample-" + std::to_string(name.size()) + ".fvf");
    write_form(file, name);
    std::string bytes = testsupport::read_file(file);
    std::filesystem::remove(file);
    return bytes;
}

// A new installation's database file of that kind, with its tables.
inline void write_database(const std::filesystem::path& file, orvane::schema::DatabaseFile which) {
    std::filesystem::remove(file);
    orvane::schema::create_database_file(which, file);
}

}  // namespace online_test
