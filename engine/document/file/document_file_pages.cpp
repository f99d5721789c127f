// The document file's contents: forms, pages, the font table and the glyph
// map, written into the data stream and read back.

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/document/file/document_file.h"
#include "engine/document/file/interchange_document.h"
#include "engine/document/page/value_record.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_font_desc.h"
#include "engine/model/serial/serialize_context.h"
#include "engine/model/serial/tagged_chunk.h"
#include "engine/model/serial/tagged_elements.h"

namespace fv {
namespace {

// The codes whose values carry a text with possible external characters.
constexpr std::array<std::int32_t, 7> kTextCodes = {20, 21, 54, 96, 97, 125, 1001};

// Looks up the code among the seven in kTextCodes.
bool CarriesText(std::int32_t code) {
    return std::find(kTextCodes.begin(), kTextCodes.end(), code) != kTextCodes.end();
}

// A font record holds two longs, a string (its length at least), two bytes
// and a long.
constexpr std::uint32_t kMinFontBytes = 15;

// Value types in the order a page writes them.
constexpr std::array<std::int32_t, 4> kValueOrder = {kResourcePrinterValue, kResourceFormValue, kResourceLayerValue,
                                                     kResourceObjectValue};

}  // namespace

// The form occupies the span between two AppendPosition calls. Its form id is the number of
// entries before it, so ids run 0, 1, 2 in writing order. Example: a form written from 5000 to
// 8200 gets an entry with position 5000 and size 3200.
std::int32_t CDocumentFile::WriteForm(FvFedObject& form, bool collect, const CDocumentFonts* fonts) {
    const std::uint32_t position = AppendPosition();
    form.SetEmbedData(true);
    {
        // The serialize context, with the temporary file list, is active only while the form
        // object is written.
        CSerializeContextScope context(GetTempFileList());
        archive_->write_object(&form);
    }
    const std::uint32_t end = AppendPosition();
    const auto form_id = static_cast<std::int32_t>(form_index_.Entries.size());
    form_index_.AddEntry({static_cast<std::int32_t>(position), form_id, static_cast<std::int32_t>(end - position)});
    // Only objects on layers visible at print are collected.
    if (collect) {
        CExtCharCollector collector(ext_char_map_, glyph_source_, form, fonts);
        for (const auto& layer : form.Layers)
            if (layer->VisibleAtPrint)
                for (const auto& object : layer->Objects) collector.CollectObject(*object);
    }
    return form_id;
}

std::int32_t CDocumentFile::WritePage(CDocumentPage& page, bool collect, FvFedObject* page_form,
                                      const CDocumentFonts* fonts) {
    // The value records are written in one run, and each directory entry takes the running
    // position. Each object list starts at a flushed AppendPosition. Example: records of 40 and 60
    // bytes from 1000 get positions 1000 and 1040, and the running position ends at 1100.
    CResourceDirectory directory;
    archive_->flush();
    std::uint32_t position = static_cast<std::uint32_t>(archive_->position());
    std::optional<CExtCharCollector> collector;
    if (collect && page_form) collector.emplace(ext_char_map_, glyph_source_, *page_form, fonts);
    for (const std::int32_t type : kValueOrder) {
        page.Values(type).ForEach([&](const CFieldKey& key, const CFieldValue& value) {
            const std::uint32_t size = WriteValueRecord(*archive_, value);
            directory.AddEntry({type, static_cast<std::int32_t>(size), static_cast<std::int32_t>(position)});
            position += size;
            // Objects are looked up only for codes that carry text; an id missing from the form's
            // map is skipped.
            if (collector && type == kResourceObjectValue && CarriesText(key.Code))
                if (FvObject* object = page_form->ObjectMap.Lookup(key.ObjectId)) collector->CollectObject(*object);
        });
    }
    page.ObjectLists.ForEach([&](std::int32_t layer_id, const CPageObjectList& list) {
        const std::uint32_t start = AppendPosition();
        archive_->write_i32(layer_id);
        WriteTaggedElements<FvObject>(*archive_, std::span<FvObject* const>(list.Objects));
        if (collector)
            for (FvObject* object : list.Objects) collector->CollectObject(*object);
        // The end of the list, flushed, is both its size reference and the running position for
        // what follows.
        position = AppendPosition();
        directory.AddEntry(
            {kResourceObjectList, static_cast<std::int32_t>(position - start), static_cast<std::int32_t>(start)});
    });
    archive_->flush();
    // The running total must match the archive, or some record's size was misreported.
    if (archive_->position() != position) ThrowAppException(kMsgBadDocumentData);
    // Page numbers start at 1, while form ids start at 0.
    const auto page_number = static_cast<std::int32_t>(page_index_.Entries.size()) + 1;
    // The page's index entry points at its resource directory, which follows all of its records.
    page_index_.AddEntry({static_cast<std::int32_t>(position), page_number, page.FormId});
    directory.FormId = page.FormId;
    directory.Serialize(*archive_);
    return page_number;
}

void CDocumentFile::WriteFontTable(const CDocumentFonts& fonts) {
    // The table's position goes into the header, which is serialized only when the document
    // closes.
    header_->FontTablePosition = AppendPosition();
    archive_->write_u32(static_cast<std::uint32_t>(fonts.size()));
    for (const auto& font : fonts) font->Serialize(*archive_);
}

void CDocumentFile::WriteExtCharMap() {
    if (!ext_char_map_) {
        // Position 0 is what Open takes as "no glyph map".
        header_->GlyphMapPosition = 0;
        return;
    }
    header_->GlyphMapPosition = AppendPosition();
    ext_char_map_->Serialize(*archive_);
}

void CDocumentFile::ReadFontTable() {
    fonts_.clear();
    if (header_->Version < 2) return;
    CArchive& ar = SeekForReading(header_->FontTablePosition);
    if (interchange_) {
        CInterchangeDocumentStream stream;
        std::int32_t count = 0;
        CInterchangeDocumentStream::ReadLong(ar, count);
        // The count is refused when negative, or when it exceeds a quarter of the bytes left.
        if (count < 0 || static_cast<std::uint64_t>(count) > ar.remaining() / 4) ThrowAppException(kMsgBadDocumentData);
        for (std::int32_t i = 0; i < count; ++i) {
            auto font = std::make_unique<FvFontDesc>();
            stream.ReadFontDesc(ar, *font);
            fonts_.push_back(std::move(font));
        }
    } else {
        // ReadElementCount checks the count against the bytes that a font record needs at least,
        // which is kMinFontBytes.
        const std::uint32_t count = ReadElementCount(ar, kMinFontBytes);
        for (std::uint32_t i = 0; i < count; ++i) {
            auto font = std::make_unique<FvFontDesc>();
            font->Serialize(ar);
            fonts_.push_back(std::move(font));
        }
    }
    EndDataArchive();
}

void CDocumentFile::LoadPageForm(std::int32_t form_id) {
    // The cache is cleared first, so a failed load leaves no form, and ReadPage loads again next
    // time; the id is set only once the load succeeds.
    cached_form_.reset();
    cached_form_id_ = -1;
    const CFormIndexEntry* entry = form_index_.Find(form_id);
    if (!entry) ThrowAppException(kMsgFormNotFound);
    CArchive& ar = SeekForReading(static_cast<std::uint32_t>(entry->Position));
    CSerializeContextScope context(GetTempFileList());
    if (interchange_) {
        auto form = std::make_unique<FvFedObject>();
        CInterchangeDocumentStream stream;
        stream.SetTempFileList(GetTempFileList());
        stream.ReadForm(ar, *form);
        form->BuildObjectMap(7, true);
        cached_form_ = std::move(form);
    } else {
        platform::archive::LoadedObject loaded = ar.read_object(FV_RUNTIME_CLASS(FvFedObject));
        // The record must create a new object; a reference to one read earlier is bad data.
        if (!loaded.is_new()) ThrowAppException(kMsgBadDocumentData);
        cached_form_.reset(static_cast<FvFedObject*>(loaded.owned.release()));
    }
    cached_form_->SetTempFileList(GetTempFileList());
    cached_form_id_ = form_id;
}

void CDocumentFile::ReadPage(CDocumentPage& page, std::int32_t page_number) {
    const CPageIndexEntry* entry = page_index_.Find(page_number);
    if (!entry) ThrowAppException(kMsgPageNotFound, page_number);
    const CPageIndexEntry found = *entry;
    // The form is loaded only when the page uses a different form id, or no form is cached.
    if (found.FormId != cached_form_id_ || !cached_form_) LoadPageForm(found.FormId);
    // The page gets a clone, so the cached form stays unchanged for the pages after it.
    page.PageForm = cached_form_->Clone();
    page.FormId = found.FormId;

    CResourceDirectory directory;
    CArchive& ar = SeekForReading(static_cast<std::uint32_t>(found.Position));
    if (interchange_)
        CInterchangeDocumentStream().ReadResourceDirectory(ar, directory);
    else
        directory.Serialize(ar);
    ReadPageEntries(page, directory);
    EndDataArchive();
}

void CDocumentFile::ReadPageEntries(CDocumentPage& page, const CResourceDirectory& directory) {
    CSerializeContextScope context(GetTempFileList());
    CInterchangeDocumentStream stream;
    stream.SetTempFileList(GetTempFileList());
    bool first = true;
    for (const CResourceEntry& entry : directory.Entries) {
        // Entries whose type lies outside the range from kResourceFormValue to kResourceObjectList
        // are skipped.
        if (entry.Type < kResourceFormValue || entry.Type > kResourceObjectList) continue;
        const auto position = static_cast<std::uint32_t>(entry.Position);
        // A page written in one piece has its records one after the other.
        if (first || entry.Type == kResourceObjectList || archive_->position() != position) SeekForReading(position);
        first = false;
        if (entry.Type == kResourceObjectList) {
            ReadObjectList(page, entry);
            continue;
        }
        std::int32_t object_id = 0;
        std::unique_ptr<CChangeData> change;
        if (interchange_) {
            CFieldValue value(0, nullptr, GetTempFileList());
            stream.ReadChangeData(*archive_, value);
            object_id = value.ObjectId;
            change = std::move(value.Change);
        } else {
            std::uint32_t stored_size = 0;
            change = ReadValueRecord(*archive_, header_->IsUtf16(), object_id, stored_size);
        }
        // Each value goes into the page's map for its entry type, under its object id.
        page.Values(entry.Type).Insert(std::move(change), object_id);
    }
}

// Three layouts are read here: interchange, native below version 4 as an archive object list, and
// native from version 4 as tagged elements created from their class tags. The page then adopts the
// objects under their layer id.
void CDocumentFile::ReadObjectList(CDocumentPage& page, const CResourceEntry&) {
    CArchive& ar = *archive_;
    std::vector<std::unique_ptr<FvObject>> objects;
    std::int32_t layer_id = 0;
    if (interchange_) {
        CInterchangeDocumentStream stream;
        stream.SetTempFileList(GetTempFileList());
        CInterchangeDocumentStream::ReadLong(ar, layer_id);
        stream.ReadObjectList(ar, objects);
    } else if (header_->Version < 4) {
        layer_id = ar.read_i32();
        for (platform::archive::LoadedObject& loaded : ar.read_object_list()) {
            // References to objects already read, and loaded objects that are not FvObject, are
            // skipped. Those stay owned by `loaded` and are not put on the page.
            if (!loaded.is_new()) continue;
            if (auto* object = dynamic_cast<FvObject*>(loaded.owned.get())) {
                loaded.owned.release();
                objects.emplace_back(object);
            }
        }
    } else {
        layer_id = ar.read_i32();
        ReadTaggedElements(
            ar, [](std::uint32_t tag) { return FvObject::CreateFromClassTag(tag); },
            [&](std::unique_ptr<FvObject> object) { objects.push_back(std::move(object)); });
    }
    page.AdoptObjectList(layer_id, std::move(objects));
}

}  // namespace fv
