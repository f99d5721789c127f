/*
 * Helpers shared by the automation tests. They build form paths under AUTOMATION_FORMS_DIR, load
 * the fixture the way the drawing control reads a form, find objects by name across a form's
 * layers, and catch an AutomationError. A caught error's description is matched back to the
 * string-table id that produced it.
 */
#include "engine/automation/tests/fixture_support.h"

#include <stdexcept>

#include "engine/automation/automation_strings.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/model_classes.h"
#include "platform/automation/automation_error.h"

namespace fv::testing {

std::string FixtureFormPath() { return std::string(AUTOMATION_FORMS_DIR) + "/Fixture.FVF"; }
std::string ShapesFormPath() { return std::string(AUTOMATION_FORMS_DIR) + "/Shapes.FVF"; }
std::string CsvJoinFormPath() { return std::string(AUTOMATION_FORMS_DIR) + "/CsvJoin.FVF"; }
std::string ListGapFormPath() { return std::string(AUTOMATION_FORMS_DIR) + "/ListGap.FVF"; }

std::unique_ptr<CFvDrawDoc> LoadFixture() {
    RegisterModelClasses();
    // The list is static, so it outlives every document loaded here, and all loads share it.
    static CTempFileList temp_files;
    auto document = std::make_unique<CFvDrawDoc>();
    document->SetTempFileList(&temp_files);
    // Failing to open and opening without a root are both treated as an unreadable fixture.
    if (!document->OnOpenDocument(FixtureFormPath(), FixtureFormPath()) || !document->GetRoot())
        throw std::runtime_error("the fixture form does not read: " + FixtureFormPath());
    return document;
}

// Searches layers in order and returns the first object with the name, or nullptr if no object has
// it.
FvObject* FindObject(const FvFedObject& form, const std::string& name) {
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects)
            if (object->Name == name) return object.get();
    return nullptr;
}

RaisedError ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::automation::AutomationError& error) {
        std::uint32_t message = 0;
        // Scans ids 20000 to 21999 and stops at the first id whose string equals the description,
        // so when two ids share a text the lower one is given. An empty description matches
        // nothing and leaves message at 0.
        for (std::uint32_t id = 20000; id < 22000 && message == 0; ++id)
            if (!error.description().empty() && LoadAutomationString(id) == error.description()) message = id;
        return {static_cast<std::uint32_t>(error.code()), message, error.description()};
    }
    return {};
}

}  // namespace fv::testing
