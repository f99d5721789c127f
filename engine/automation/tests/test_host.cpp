/*
 * Implements the test host's control services: font ids for faces, picture paths in one folder,
 * printing pages into an optional output document, and opening forms from files or from roots
 * built in memory. Each opened form is attached to the host and kept in `forms`, which RemoveForm
 * and the destructor empty. Each form document the host opens shares the host's temp file list.
 */
#include "engine/automation/tests/test_host.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/automation/object_error.h"
#include "engine/base/units.h"
#include "engine/model/files/form_file.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/objects/image_file_type.h"

namespace fv::testing {

TestHost::TestHost() : unit(kUnitMm100) { RegisterModelClasses(); }

TestHost::~TestHost() {
    // Forms the test left open go with the control.
    forms.clear();
}

std::int32_t TestHost::FontIdOfFace(const std::string& face) {
    const auto known = std::find(control_fonts.begin(), control_fonts.end(), face);
    // A known face at index i has id -(i + 1), so the first face is -1 and the third is -3.
    // FaceOfFontId inverts this.
    if (known != control_fonts.end()) return -static_cast<std::int32_t>(known - control_fonts.begin()) - 1;
    if (std::find(system_fonts.begin(), system_fonts.end(), face) == system_fonts.end())
        RaiseObjectError(kErrInvalidValue, kMsgBadFontName);
    // A system face not yet known is appended, so its id is minus the new list size. Asking for it
    // again finds it and returns the same id.
    control_fonts.push_back(face);
    return -static_cast<std::int32_t>(control_fonts.size());
}

std::string TestHost::FaceOfFontId(std::int32_t id) const {
    // The sum is done in 64 bits so that negating the lowest 32-bit id cannot overflow. Zero or a
    // positive id gives a negative index and an empty face, for example 5 -> -6.
    const std::int64_t index = -static_cast<std::int64_t>(id) - 1;
    if (index < 0 || index >= static_cast<std::int64_t>(control_fonts.size())) return {};
    return control_fonts[static_cast<std::size_t>(index)];
}

std::string TestHost::ResolveImagePath(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(image_directory) / name;
    std::error_code error;
    // The checks run in order and each raises its own error: not a regular file, cannot be opened,
    // then an image type GetImageFileType reports as 0. Passing the error_code keeps
    // is_regular_file from throwing.
    if (!std::filesystem::is_regular_file(path, error)) RaiseObjectError(kErrFileNotFound, kMsgImageNotFound);
    if (!std::ifstream(path, std::ios::binary)) RaiseObjectError(kErrPathAccess, kMsgImageAccess);
    if (GetImageFileType(path.string()) == 0) RaiseObjectError(kErrImageFormat, kMsgImageFormat);
    return path.string();
}

std::int32_t TestHost::PrintOutForm(CXForm& form) {
    ++pages_printed;
    if (on_page) on_page(form);
    // Without an output document, the page is only counted and its page objects are dropped.
    if (document == nullptr) {
        form.DeletePageObjects();
        return 0;
    }
    // The form itself is written once; every later page reuses the form id stored on the first
    // page.
    if (!form.document_flag) {
        form.document_form_id = document->WriteForm(*form.InitialRoot(), false, nullptr);
        form.document_flag = true;
    }
    form.Page().FormId = form.document_form_id;
    form.AddPageObjectLists();
    document->WritePage(form.Page(), false, form.Root(), nullptr);
    // Printer values and page objects are cleared after writing, so each page written holds only
    // the objects drawn for it.
    form.Page().PrinterValues.RemoveAll();
    form.DeletePageObjects();
    return 0;
}

bool TestHost::RemoveForm(CXForm& form) {
    // Forms are matched by address, so a form this host did not open returns false.
    const auto it = std::find_if(forms.begin(), forms.end(), [&](const auto& f) { return f.get() == &form; });
    if (it == forms.end()) return false;
    forms.erase(it);
    return true;
}

platform::automation::Ref<CXForm> TestHost::OpenForm(const std::string& path) {
    std::string work_copy;
    // The document reads a temp copy of the file, and the original path is passed alongside it.
    if (!temp_files.CreateTempFile(work_copy, nullptr)) throw std::runtime_error("no work copy");
    std::filesystem::copy_file(path, work_copy, std::filesystem::copy_options::overwrite_existing);
    auto document = std::make_unique<CFvDrawDoc>();
    document->SetTempFileList(&temp_files);
    // A failed read, or a document with no root, throws std::runtime_error before any form is
    // made.
    if (!document->OnOpenDocument(work_copy, path) || !document->GetRoot())
        throw std::runtime_error("the form does not read: " + path);
    auto form = platform::automation::make_ref<CXForm>(std::move(document), work_copy, path);
    form->Attach(*this);
    forms.push_back(form);
    return form;
}

}  // namespace fv::testing

namespace fv::testing {

platform::automation::Ref<CXForm> TestHost::OpenRoot(std::unique_ptr<FvFedObject> root) {
    auto document = std::make_unique<CFvDrawDoc>();
    document->SetTempFileList(&temp_files);
    // The object map is rebuilt while `root` still owns the object, since the unique_ptr is empty
    // once moved into the document.
    root->RebuildObjectMap(false);
    document->SetRoot(std::move(root));
    // No file backs this form, so its work copy and path are both empty.
    auto form = platform::automation::make_ref<CXForm>(std::move(document), std::string(), std::string());
    form->Attach(*this);
    forms.push_back(form);
    return form;
}

}  // namespace fv::testing
