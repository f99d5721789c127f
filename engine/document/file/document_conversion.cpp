/*
 * Copies an open document into two other forms. WriteInterchangeDocument builds a target in
 * interchange-data mode, appends the font table, each distinct form once and every page's data,
 * then has CInterchangeDocumentStream write the whole target to the path. WriteNativeDocument
 * creates a native file at the path and writes forms and pages through the target itself,
 * renumbering form ids. Both copy the header fields and page settings first, read the source's
 * font table before any page, and visit pages in page-index order.
 */
#include "engine/document/file/document_conversion.h"

#include <map>

#include "engine/document/file/document_file.h"
#include "engine/document/file/interchange_document.h"
#include "engine/model/form/fv_font_desc.h"
#include "platform/archive/disk_file.h"

namespace fv {
namespace {

// The header's title, date and flags and the page settings.
void CopyDocumentRecords(CDocumentFile& source, CDocumentFile& target) {
    const CDocFileHeader& from = source.Header();
    CDocFileHeader& to = target.Header();
    to.Title = from.Title;
    to.CreationDate = from.CreationDate;
    to.Compressed = from.Compressed;
    to.ReservedFlag = from.ReservedFlag;
    to.BlankNulls = from.BlankNulls;
    target.PageSettings().CopyFrom(source.PageSettings());
}

// Every page of the source in page-index order.
template <class Visit>
void ForEachPage(CDocumentFile& source, Visit&& visit) {
    // The entries are copied, so the loop walks a fixed list.
    const std::vector<CPageIndexEntry> entries = source.PageIndex().Entries;
    for (const CPageIndexEntry& entry : entries) {
        CDocumentPage page(source.GetTempFileList());
        source.ReadPage(page, entry.PageNumber);
        visit(page);
    }
}

}  // namespace

void WriteInterchangeDocument(CDocumentFile& source, const std::string& path) {
    CDocumentFile target;
    // The target shares the source's temporary files and work directory.
    target.SetTempFileList(source.GetTempFileList());
    target.SetWorkDirectory(source.GetWorkDirectory());
    target.BeginInterchangeData();
    CopyDocumentRecords(source, target);
    CInterchangeDocumentStream stream;
    stream.SetTempFileList(source.GetTempFileList());

    source.ReadFontTable();
    // The font table position is taken before its count and descriptors are appended.
    target.Header().FontTablePosition = target.AppendPosition();
    CInterchangeStream::WriteLong(target.DataArchive(), static_cast<std::int32_t>(source.Fonts().size()));
    for (const auto& font : source.Fonts()) stream.WriteFontDesc(target.DataArchive(), *font);

    ForEachPage(source, [&](CDocumentPage& page) {
        // A form is written only the first time its id appears; its entry records position, id and
        // length, so a form written from 1000 to 1400 gives (1000, id, 400).
        if (!target.FormIndex().Find(page.FormId)) {
            const std::uint32_t position = target.AppendPosition();
            stream.WriteForm(target.DataArchive(), *page.PageForm);
            const std::uint32_t end = target.AppendPosition();
            target.FormIndex().AddEntry(
                {static_cast<std::int32_t>(position), page.FormId, static_cast<std::int32_t>(end - position)});
        }
        target.AppendPosition();
        stream.WritePageData(target.DataArchive(), page, target);
    });
    // The count is taken from the target's page index once every page is written.
    target.Header().PageCount = static_cast<std::uint32_t>(target.PageIndex().Entries.size());

    platform::archive::DiskFile file(path, platform::archive::DiskFile::Mode::create);
    // The archive is closed explicitly before the disk file goes out of scope.
    CArchive ar(file, CArchive::Mode::store, 1 << 16);
    stream.WriteDocument(ar, target);
    ar.close();
}

void WriteNativeDocument(CDocumentFile& source, const std::string& path) {
    CDocumentFile target;
    target.SetTempFileList(source.GetTempFileList());
    target.SetWorkDirectory(source.GetWorkDirectory());
    target.SetHeaderKind(source.GetKind());
    // A target that cannot be created ends the call without writing anything.
    if (!target.Create(path)) return;
    CopyDocumentRecords(source, target);
    try {
        source.ReadFontTable();
        // Maps each source form id to the id WriteForm returned, so a form shared by many pages is
        // written once and each page is renumbered to it.
        std::map<std::int32_t, std::int32_t> form_ids;
        ForEachPage(source, [&](CDocumentPage& page) {
            auto known = form_ids.find(page.FormId);
            if (known == form_ids.end())
                known = form_ids.emplace(page.FormId, target.WriteForm(*page.PageForm, false, &source.Fonts())).first;
            page.FormId = known->second;
            target.WritePage(page, false, page.PageForm.get(), &source.Fonts());
        });
        // The font table is written after all pages.
        target.WriteFontTable(source.Fonts());
    } catch (...) {
        // On any exception the target is aborted and the exception passes on; Close runs only
        // after a full copy.
        target.Abort();
        throw;
    }
    target.Close();
}

}  // namespace fv
