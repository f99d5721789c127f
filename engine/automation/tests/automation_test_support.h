#pragma once
// Helpers of the automation tests: a drawing control of the tests' own
// (CFormHost) that keeps its open forms and writes each printed page into
// an output document, the fixture form compiled from tests/forms, and the
// automation error a call raised.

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
    // Faces of `system_fonts` join the control's list with ids -1, -2 …
    std::int32_t FontIdOfFace(const std::string& face) override;
    std::string FaceOfFontId(std::int32_t id) const override;
    // Files of `image_directory` only.
    std::string ResolveImagePath(const std::string& name) override;
    // Into `document` when one is open: the form once, then the page.
    std::int32_t PrintOutForm(CXForm& form) override;
    std::int32_t OverlappedPrintOutForm(CXForm& form, bool) override { return PrintOutForm(form); }
    bool RemoveForm(CXForm& form) override;
    CTempFileList* TempFiles() override { return &temp_files; }

    // Opens a form file as the control's OpenForm does and keeps it open.
    platform::automation::Ref<CXForm> OpenForm(const std::string& path);

    int unit;  // hundredths of a millimetre unless a test says otherwise
    std::int32_t flags = 0;
    std::vector<std::string> system_fonts{"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "IPAexGothic"};
    std::vector<std::string> control_fonts;
    std::string image_directory;
    CTempFileList temp_files;
    CDocumentFile* document = nullptr;
    std::vector<platform::automation::Ref<CXForm>> forms;
    int pages_printed = 0;
};

// The compiled fixture form (tests/forms/Fixture.xml).
std::string FixtureFormPath();

// What a call raised: its result code and message id (0 and 0 when it
// raised nothing). The message id is read back from the description text.
struct RaisedError {
    std::uint32_t scode = 0;
    std::uint32_t message = 0;
    std::string description;
};
RaisedError ErrorOf(const std::function<void()>& call);

// The message id whose text the control's string table gives.
std::uint32_t MessageIdOfText(const std::string& text);

}  // namespace fv::testing
