/*
 * Searches a document's pages for text, and maps a stored hit back to its object and the bytes to
 * highlight. Each object's text and the search string are both converted to CP932 and matched
 * bytewise at character starts, with line breaks dropped and, without case matching, Latin letters
 * capitalised in place. A Search walks pages, then layers, then a layer's objects, then a list's
 * columns and rows, each in the chosen direction, and writes the hit's page, layer, object, cell
 * and byte position into the FindRequest. The next search resumes at that page, layer, object and
 * cell, and asks MatchText for a position past the stored one.
 */
#include "controls/view/find_engine.h"

#include <algorithm>
#include <vector>

#include "engine/docprint/document_printer.h"
#include "engine/document/page/document_page.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_field.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "platform/text/cp932.h"

namespace fv {
namespace {

using platform::text::is_lead_byte;

// Line breaks are dropped before matching, so a search can span a break; positions count the
// remaining bytes, which HighlightRange maps back.
std::string WithoutLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

// Where each character starts (a double-byte character takes two bytes).
std::vector<std::int32_t> CharacterStarts(const std::string& text) {
    std::vector<std::int32_t> starts;
    for (std::size_t i = 0; i < text.size();) {
        starts.push_back(static_cast<std::int32_t>(i));
        // A lead byte in the last position counts as a one-byte character.
        i += is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    }
    return starts;
}

// ASCII and full-width Latin small letters made capital; the second byte
// of a double-byte character is never taken for a letter.
std::string Upper(const std::string& text) {
    // Lead bytes stay and no character changes its byte length, so a position in the capitalised
    // text is the same position in the original.
    std::string out = text;
    for (std::size_t i = 0; i < out.size();) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (is_lead_byte(c) && i + 1 < out.size()) {
            const auto trail = static_cast<unsigned char>(out[i + 1]);
            if (c == 0x82 && trail >= 0x81 && trail <= 0x9A) out[i + 1] = static_cast<char>(trail - 0x21);
            i += 2;
        } else {
            if (c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
            ++i;
        }
    }
    return out;
}

// The objects of a layer on a page: the form's, then those the page added.
std::vector<FvObject*> LayerObjects(CDocumentPage& page, FvLayer& layer) {
    // Indices run across both parts: the form's objects first, then those the page added under the
    // layer's DrawSeq.
    std::vector<FvObject*> objects;
    for (const auto& object : layer.Objects) objects.push_back(object.get());
    if (const CPageObjectList* added = page.ObjectLists.Lookup(layer.DrawSeq))
        objects.insert(objects.end(), added->Objects.begin(), added->Objects.end());
    return objects;
}

// The object a search resumes with: the one at the hit's place when it
// still carries the hit's name, else the first of that name; -1 none.
std::int32_t ResumeIndex(const std::vector<FvObject*>& objects, std::int32_t index, const std::string& name) {
    // Example: the hit was object 3 named "Total"; if object 3 now carries another name, the first
    // "Total" of the layer is taken.
    if (index >= 0 && index < static_cast<std::int32_t>(objects.size()) && objects[index]->Name == name) return index;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i]->Name == name) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t LayerIndex(const FvFedObject& form, const std::string& name) {
    for (std::size_t i = 0; i < form.Layers.size(); ++i)
        if (form.Layers[i]->Name == name) return static_cast<std::int32_t>(i);
    return -1;
}

// One search over the pages in one direction.
class Search {
public:
    // The search string is converted the way ShownText converts each object's text, so both are
    // compared in the same bytes; the header's BlankNulls decides null_blank_.
    Search(CDocumentPrinter& printer, FindRequest& request, bool backward)
        : printer_(printer),
          r_(request),
          backward_(backward),
          search_(platform::text::to_cp932(request.SearchText, platform::text::Unencodable::Substitute)),
          null_blank_(printer.GetDocument().Header().BlankNulls != 0) {}

    bool Run(CSearchProgress& progress) {
        const std::int32_t count = printer_.GetPageCount();
        if (count <= 0) return false;
        // Page 0 or below starts at page 1, a page past the end at the last: Page 9 of 5 pages
        // starts on page 5.
        std::int32_t page = std::min(r_.Page <= 0 ? 1 : r_.Page, count);
        progress.Begin(printer_.GetPath(), count);
        // Continue mode: the first page searched resumes behind the last hit.
        resume_ = !r_.ObjectName.empty();
        for (; page >= 1 && page <= count; page += Step()) {
            if (progress.Cancelled()) return false;
            progress.ShowPage(page);
            // An empty search string hits nothing, but the pages are still walked and shown in
            // progress.
            if (!search_.empty() && SearchPage(printer_.GetPage(page))) {
                r_.Page = page;
                r_.DocumentPath = printer_.GetPath();
                // Length is in CP932 bytes, the unit of Position.
                r_.Length = static_cast<std::int32_t>(search_.size());
                return true;
            }
            // Only the first page searched resumes; each later page starts at its first or last
            // layer.
            resume_ = false;
        }
        return false;
    }

private:
    int Step() const { return backward_ ? -1 : 1; }
    // The start of a range of `count` in the search direction: backwards starts at the last.
    std::int32_t First(std::int32_t count) const { return backward_ ? count - 1 : 0; }
    bool Within(std::int32_t i, std::int32_t count) const { return i >= 0 && i < count; }

    bool SearchPage(CDocumentPage& page) {
        const FvFedObject* form = page.PageForm.get();
        if (form == nullptr) return false;
        const auto layers = static_cast<std::int32_t>(form->Layers.size());
        std::int32_t layer = First(layers);
        if (resume_) {
            layer = LayerIndex(*form, r_.LayerName);
            // The hit's layer is gone: the search goes on with the next page.
            if (layer < 0) return false;
        }
        for (; Within(layer, layers); layer += Step()) {
            FvLayer& l = *form->Layers[static_cast<std::size_t>(layer)];
            const std::vector<FvObject*> objects = LayerObjects(page, l);
            const auto count = static_cast<std::int32_t>(objects.size());
            std::int32_t index = First(count);
            if (resume_) {
                // When no object of the hit's name is left in the layer, the page is given up and
                // the search goes on with the next page.
                index = ResumeIndex(objects, r_.ObjectIndex, r_.ObjectName);
                if (index < 0) return false;
            }
            for (; Within(index, count); index += Step()) {
                FvObject& object = *objects[static_cast<std::size_t>(index)];
                // Only the hit's own object resumes inside its text; resume_ is cleared before it
                // is searched, so later objects and layers start afresh.
                const bool resuming = resume_;
                resume_ = false;
                if (object.IsVisible() && SearchObject(object, resuming)) {
                    r_.LayerName = l.Name;
                    r_.ObjectName = object.Name;
                    r_.ObjectIndex = index;
                    // Layer name, object name and index together let LocateHit and the next resume
                    // find this object again.
                    r_.Object = &object;
                    return true;
                }
            }
        }
        return false;
    }

    bool SearchObject(FvObject& object, bool resuming) {
        const int type = object.GetObjectType();
        if (type == kObjectTypeList) return SearchList(static_cast<FvList&>(object), resuming);
        if (type != kObjectTypeText && type != kObjectTypeData && type != kObjectTypeTextField) return false;
        const std::int32_t found = Match(ShownText(object, null_blank_), resuming ? r_.Position : -1);
        if (found < 0) return false;
        r_.Position = found;
        // Row and column -1 mark a hit outside a list, which LocateHit relies on.
        r_.Row = r_.Column = -1;
        r_.HitRect = object.GetRect(false);
        return true;
    }

    // Column by column, each column from its first row (or its last,
    // backwards); a resumed search starts at the hit's cell.
    bool SearchList(FvList& list, bool resuming) {
        const std::int32_t columns = list.ListColumns, rows = list.ListRows;
        // A resume needs the cell of the previous hit; without one the list is searched from its
        // first column, fresh.
        resuming = resuming && r_.Column >= 0 && r_.Row >= 0;
        std::int32_t column = resuming ? r_.Column : First(columns);
        for (; Within(column, columns); column += Step()) {
            const bool resume_column = resuming && column == r_.Column;
            // Only the hit's column starts at the hit's row; other columns start at their first or
            // last row.
            for (std::int32_t row = resume_column ? r_.Row : First(rows); Within(row, rows); row += Step()) {
                const FvData* cell = list.GetCell(column, row);
                if (cell == nullptr) continue;
                const bool resume_cell = resume_column && row == r_.Row;
                const std::int32_t found = Match(ShownText(*cell, null_blank_), resume_cell ? r_.Position : -1);
                if (found < 0) continue;
                r_.Position = found;
                r_.Row = row;
                r_.Column = column;
                r_.HitRect = cell->GetRect(false);
                return true;
            }
        }
        return false;
    }

    std::int32_t Match(const std::string& text, std::int32_t from) const {
        return MatchText(text, search_, from, r_.MatchCase, r_.WholeText, backward_);
    }

    CDocumentPrinter& printer_;
    FindRequest& r_;
    const bool backward_;
    const std::string search_;
    const bool null_blank_;
    bool resume_ = false;
};

}  // namespace

bool FindForward(CDocumentPrinter& printer, FindRequest& request, CSearchProgress& progress) {
    // The search works on a copy, so a failed or cancelled search leaves the request's last hit as
    // it was.
    FindRequest attempt = request;
    if (!Search(printer, attempt, false).Run(progress)) return false;
    request = attempt;
    return true;
}

bool FindBackward(CDocumentPrinter& printer, FindRequest& request, CSearchProgress& progress) {
    FindRequest attempt = request;
    if (!Search(printer, attempt, true).Run(progress)) return false;
    request = attempt;
    return true;
}

std::int32_t MatchText(const std::string& text, const std::string& search, std::int32_t start, bool match_case,
                       bool whole_text, bool backward) {
    if (search.empty()) return -1;
    std::string t = WithoutLineBreaks(text);
    std::string s = search;
    // The byte from which a match may start: the first or last byte on a fresh search, one past or
    // before the previous hit when resuming.
    std::int32_t e = 0;
    if (start < 0) {
        e = backward ? static_cast<std::int32_t>(t.size()) - 1 : 0;
    } else {
        // Example: text "ABAB", search "AB". Forward from -1 gives 0; forward from 0 starts at 1
        // and gives 2; backward from 2 ends at 1 and gives 0.
        e = backward ? start - 1 : start + 1;
    }
    if (backward && e < 0) return -1;
    if (!match_case) {
        t = Upper(t);
        s = Upper(s);
    }
    if (whole_text) {
        // The whole line-break-free text must equal the search and matches once at 0, so
        // continuing forward in the same object finds nothing; backward from 0 already stopped
        // above.
        if (t != s || (!backward && start >= 0)) return -1;
        return 0;
    }
    // Matches start only at character starts, never at the second byte of a double-byte character.
    const std::vector<std::int32_t> starts = CharacterStarts(t);
    // A count past the end compares the shorter tail, which differs from s, so no match runs off
    // the end.
    const auto at = [&](std::int32_t p) { return t.compare(static_cast<std::size_t>(p), s.size(), s) == 0; };
    if (!backward) {
        for (std::int32_t p : starts)
            if (p >= e && at(p)) return p;
    } else {
        for (auto p = starts.rbegin(); p != starts.rend(); ++p)
            if (*p <= e && at(*p)) return *p;
    }
    return -1;
}

std::string ShownText(const FvObject& object, bool null_blank) {
    std::string shown;
    switch (object.GetObjectType()) {
    case kObjectTypeText: shown = static_cast<const FvText&>(object).Text; break;
    case kObjectTypeData: {
        const auto& data = static_cast<const FvData&>(object);
        // A field without a mask shows its value as it is.
        if (data.Format.empty())
            shown = data.Value;
        else
            data.ApplyFormatMask(shown, data.Value, null_blank);
        break;
    }
    case kObjectTypeTextField: shown = static_cast<const FvField&>(object).Value; break;
    default: return {};
    }
    // Converted to CP932 so positions and lengths are in the bytes the search string uses.
    return platform::text::to_cp932(shown, platform::text::Unencodable::Substitute);
}

FvObject* LocateHit(CDocumentPage& page, const std::string& layer_name, std::int32_t object_index,
                    const std::string& object_name, std::int32_t row, std::int32_t column) {
    const FvFedObject* form = page.PageForm.get();
    // An empty object name means no hit is stored.
    if (form == nullptr || object_name.empty()) return nullptr;
    const std::int32_t layer = LayerIndex(*form, layer_name);
    if (layer < 0) return nullptr;
    const std::vector<FvObject*> objects = LayerObjects(page, *form->Layers[static_cast<std::size_t>(layer)]);
    // Found by the same rule a resumed search uses, so it is the object the next search resumes
    // with.
    const std::int32_t index = ResumeIndex(objects, object_index, object_name);
    if (index < 0) return nullptr;
    FvObject* object = objects[static_cast<std::size_t>(index)];
    if (object->GetObjectType() == kObjectTypeList) {
        // A hit in a list needs its cell; the cell, not the list, is returned.
        if (row < 0 || column < 0) return nullptr;
        return static_cast<FvList*>(object)->GetCell(column, row);
    }
    return object;
}

void HighlightRange(const std::string& shown, std::int32_t position, std::int32_t length, std::size_t& first,
                    std::size_t& count) {
    // Both stay 0 when no range is found, including one running past the end of the text.
    first = count = 0;
    if (position < 0 || length <= 0) return;
    // Example: shown "A\r\nBC", position 1, length 2: 'B' at byte 3 is kept byte 1 and 'C' at byte
    // 4 is kept byte 2, giving first 3 and count 2.
    const std::int32_t last_kept = position + length - 1;
    std::int32_t kept = 0;
    std::size_t start = shown.size();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Line breaks are skipped in the count but stay inside the range, so count spans any break
        // between the first and last kept byte.
        if (shown[i] == '\r' || shown[i] == '\n') continue;
        if (kept == position) start = i;
        if (kept == last_kept) {
            first = start;
            count = i - start + 1;
            return;
        }
        ++kept;
    }
}

}  // namespace fv
