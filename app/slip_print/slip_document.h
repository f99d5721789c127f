#pragma once
// The output document a slip print writes in the report data folder
// ("slip.cid", "hachu.cid"), from start to end, and its preview.

#include <functional>
#include <string>

namespace orvane {

// Writes document `file` titled `title` on Report_Draw: an earlier file of
// that name (in any letter case) is deleted, the document started, `pages`
// run, the document ended. Returns "" when the document was ended; any
// failure (StartDocument refused, a message from `pages`, EndDocument
// failing) is returned as its message, and a started document is then
// abandoned, its file deleted.
std::string Slip_Document_Write(const std::string& file, const std::string& title,
                                const std::function<std::string()>& pages);

// Records the document in Preview_Rec and shows it in the modal preview for
// `printer`; returns when the preview was closed: "", or the message of a
// preview that could not show the document.
std::string Slip_Document_Preview(const std::string& file, const std::string& title, const std::string& printer);

}  // namespace orvane
