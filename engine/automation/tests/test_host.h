#pragma once
// A drawing control of the tests' own (CFormHost): it opens form files as
// the control does, keeps its open forms, resolves pictures in one folder,
// keeps a font list, and writes each printed page into an output document
// (with the objects drawn for that page only).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation/cx_form.h"
#include "engine/document/file/document_file.h"
#include "engine/model/core/temp_file_list.h"
#include "platform/automation/object.h"

namespace fv::testing {

class TestHost : public CFormHost {
public:
    TestHost();
    ~TestHost() override;

    int HostUnit() const override { return unit; }
    std::int32_t HostFlags() const override { return flags; }
    // Faces of `system_fonts` join the control's list with ids -1, -2 …;
    // any other face raises message 20018.
    std::int32_t FontIdOfFace(const std::string& face) override;
    std::string FaceOfFontId(std::int32_t id) const override;
    // Files of `image_directory` only.
    std::string ResolveImagePath(const std::string& name) override;
    // Into `document` when one is set: the form once, then the page.
    std::int32_t PrintOutForm(CXForm& form) override;
    std::int32_t OverlappedPrintOutForm(CXForm& form, bool) override { return PrintOutForm(form); }
    bool RemoveForm(CXForm& form) override;
    CTempFileList* TempFiles() override { return &temp_files; }
    std::string CsvDataPath() const override { return csv_data_path; }

    // Opens a form file as the control's OpenForm does (a work copy read
    // into a form document) and keeps the form open.
    platform::automation::Ref<CXForm> OpenForm(const std::string& path);
    // The same for a form built in memory.
    platform::automation::Ref<CXForm> OpenRoot(std::unique_ptr<FvFedObject> root);

    int unit;  // hundredths of a millimetre unless a test says otherwise
    std::int32_t flags = 0;
    std::vector<std::string> system_fonts{"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "IPAexGothic"};
    std::vector<std::string> control_fonts;
    std::string image_directory;
    std::string csv_data_path;
    CTempFileList temp_files;
    CDocumentFile* document = nullptr;
    std::vector<platform::automation::Ref<CXForm>> forms;
    int pages_printed = 0;
    // Called with the form as each page is printed (before it is written).
    std::function<void(CXForm&)> on_page;
};

}  // namespace fv::testing
