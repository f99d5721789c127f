#pragma once
// The viewer's text search in a stored document: forwards or backwards
// from the last hit (or from a page), page by page through the layers, the
// visible fixed texts, data fields, text fields and list cells (column by
// column), matching the text each object shows in code page 932. A hit
// names its page, layer, object (and list cell) and the byte position in
// the object's text with line breaks removed.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/geometry.h"

namespace fv {

class CDocumentPage;
class CDocumentPrinter;
class FvObject;

// One search: what is looked for and where it starts; on a hit, the hit.
struct FindRequest {
    std::string SearchText;  // UTF-8
    bool MatchCase = false;
    bool WholeText = false;
    // In: the page to start on (0 or less: the first); out: the hit's page.
    std::int32_t Page = 0;
    // In: the last hit (an empty object name: none); out: the hit.
    std::string LayerName;
    std::string ObjectName;
    // The object's place in its layer, so that objects of one name are
    // told apart (-1: found by name).
    std::int32_t ObjectIndex = -1;
    FvObject* Object = nullptr;  // the list for a hit in a cell
    std::int32_t Position = -1;
    std::int32_t Row = -1, Column = -1;
    // Out: the file the document was read from, the hit's length in bytes
    // and the rectangle of the object (or cell), form units.
    std::string DocumentPath;
    std::int32_t Length = 0;
    Rect HitRect;
};

// What a search reports and asks while it walks the pages.
class CSearchProgress {
public:
    virtual ~CSearchProgress() = default;
    // The document's path and page count, at the start.
    virtual void Begin(const std::string& document_path, std::int32_t page_count) = 0;
    // The page being searched now.
    virtual void ShowPage(std::int32_t page) = 0;
    // Lets the window's events run; true when the user cancelled.
    virtual bool Cancelled() = 0;
};

// False when there is no further hit or the search was cancelled (the
// request then stays as it was). A page that cannot be read raises the
// document's error.
bool FindForward(CDocumentPrinter& printer, FindRequest& request, CSearchProgress& progress);
bool FindBackward(CDocumentPrinter& printer, FindRequest& request, CSearchProgress& progress);

// The byte position of `search` in `text` (both code page 932) with every
// CR and LF of the text removed, from `start` (exclusive; -1 the whole
// text), or -1. A match never starts or ends inside a double-byte
// character. Without case, ASCII and full-width Latin letters compare
// alike. Whole text: only the entire text matches, and only once.
std::int32_t MatchText(const std::string& text, const std::string& search, std::int32_t start, bool match_case,
                       bool whole_text, bool backward);

// The text an object shows on a page (code page 932, line breaks kept):
// a fixed text's text, a data field's or cell's value through its mask, a
// text field's value. `null_blank`: the document's NullBlank mode.
std::string ShownText(const FvObject& object, bool null_blank);

// The object (or list cell) a hit names on its page; null when the page
// has none such.
FvObject* LocateHit(CDocumentPage& page, const std::string& layer_name, std::int32_t object_index,
                    const std::string& object_name, std::int32_t row, std::int32_t column);

// Bytes [first, first + count) of the shown text (line breaks kept) that
// a hit at `position` of `length` bytes (line breaks removed) covers.
void HighlightRange(const std::string& shown, std::int32_t position, std::int32_t length, std::size_t& first,
                    std::size_t& count);

}  // namespace fv
