/*
 * Writes a report document on Report_Draw by wrapping a caller's page-writing callback in
 * StartDocument and EndDocument, and shows a finished document in the print preview. Before
 * writing, any earlier file of the same name is deleted. After a successful StartDocument, every
 * path that does not end in a successful EndDocument calls AbortDocument. Preview stores the file
 * and title in Preview_Rec before calling Print_Preview, and turns any exception into a returned
 * message.
 */
#include "app/slip_print/slip_document.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "app/core/data/database_paths.h"
#include "app/core/program/program_folder.h"
#include "app/core/records/print_records.h"
#include "app/core/reports/file_lookup.h"
#include "app/core/reports/print_preview.h"
#include "app/core/reports/report_draw.h"
#include "app/core/reports/report_error_text.h"
#include "platform/automation/variant.h"
#include "platform/log/log.h"

namespace orvane {

namespace {

// There is never more than one document of a name; a file that cannot be
// deleted is left to StartDocument, which writes over it or refuses.
void delete_earlier(const std::string& file) {
    const std::optional<std::string> earlier = Find_File_Any_Case(Report_Data_Folder, file);
    if (!earlier) return;
    std::error_code ec;
    // remove returns false with no error code when the file is already gone, so only a real
    // failure is logged.
    if (!std::filesystem::remove(*earlier, ec) && ec)
        platform::log::write("slip_print", "cannot delete " + *earlier + ": " + ec.message());
}

}  // namespace

std::string Slip_Document_Write(const std::string& file, const std::string& title,
                                const std::function<std::string()>& pages) {
    delete_earlier(file);
    const std::int32_t started = Draw_Call(
        "StartDocument",
        {platform::automation::Variant(Path_Join(Report_Data_Folder, file)), platform::automation::Variant(title)});
    // A refused start leaves no open document, so this path returns without calling AbortDocument.
    if (started != 0) return Report_Error_Text(started);

    std::string result = pages();
    if (result.empty()) {
        const std::int32_t ended = Draw_Call("EndDocument");
        // A clean end returns here, before AbortDocument is reached.
        if (ended == 0) return {};
        result = Report_Error_Text(ended);
    }
    // This is reached when pages returned a message or EndDocument failed. The abort's own result
    // is not checked, so the earlier message is the one returned.
    Draw_Call_Quietly("AbortDocument");
    return result;
}

std::string Slip_Document_Preview(const std::string& file, const std::string& title, const std::string& printer) {
    // Preview_Rec is filled first and its fields are passed on, so the record always names the
    // document being shown.
    Preview_Rec.Doc_File = file;
    Preview_Rec.Title = title;
    try {
        Print_Preview(Preview_Rec.Doc_File, -1, Preview_Rec.Title, printer);
    } catch (const std::exception& e) {
        platform::log::write("slip_print", "preview of " + file + " failed");
        return Report_Failure_Text(e, "slip_print");
    }
    return {};
}

}  // namespace orvane
