/*
 * Reads and writes a form's information record, fills defaults for the fields that older object
 * schemas lacked, applies property changes by code and clones the information for another form.
 * The constructor takes the author from the registry and the creation time from the clock. Storing
 * stamps UpdateTime before the fields are written, so the stored value is the time of writing.
 * ApplyChanges sends each property code to the string or number member it names and passes the
 * change record list on with each change.
 */
#include "engine/model/form/fv_form_info.h"

#include <cstdio>
#include <optional>

#include "engine/model/properties/change_operations.h"
#include "engine/model/serial/record_fields.h"
#include "platform/clock/clock.h"
#include "platform/registry/registry.h"

namespace fv {
namespace {

// The registered owner, read as into a buffer of 260 bytes: a value that
// does not fit, a missing value and an unreadable registry give none.
std::string RegisteredOwner() {
    // Only std::exception is caught here, so a failing registry read gives a new form an empty
    // author instead of stopping its construction.
    try {
        const std::optional<std::string> owner =
            platform::registry::get_string(kRegisteredOwnerKey, kRegisteredOwnerValue);
        // A value of 260 bytes or more is dropped whole, not shortened: a 259-character owner is
        // kept, while a 260-character one gives an empty author.
        if (owner && owner->size() < 260) return *owner;
    } catch (const std::exception&) {}
    return {};
}

}  // namespace

// Zero padding keeps the text at 19 characters for four-digit years, so a month of 3 is written as
// 03; snprintf cuts off anything longer than the 64-byte buffer.
std::string FormatFormTime() {
    const platform::clock::DateTime t = platform::clock::now();
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

FV_IMPLEMENT_SERIAL(FvFormInfo, FvObjectBase, 20)

FvFormInfo::FvFormInfo() : Author(RegisteredOwner()), CreateTime(FormatFormTime()) {}

FvFormInfo::~FvFormInfo() = default;

void FvFormInfo::Serialize(CArchive& ar) {
    // The schema is taken before any field is read, because it decides which trailing fields the
    // stored record holds.
    const std::uint32_t schema = ar.object_schema();
    // The stamp comes before SerializeFields so that the written record and the value in memory
    // agree.
    if (ar.is_storing()) UpdateTime = FormatFormTime();
    SerializeFields(ar, Name, PaperWidth, PaperLength, MarginLeft, MarginTop, MarginRight, MarginBottom, Orientation,
                    Author, Contents, CreateTime, UpdateTime, UpdateRevision, EditorVersion, KinsokuString);
    const bool storing = ar.is_storing();
    // A record of schema 0 holds no PaperSize, so loading sets 1 instead of reading a field that
    // is not there.
    if (storing || schema >= 1)
        SerializeField(ar, PaperSize);
    else
        PaperSize = 1;
    if (storing || schema >= 2)
        SerializeField(ar, ColorMode);
    else
        ColorMode = 1;
    // PaperUnit and ObjectUnit are read or defaulted together; a schema 3 record keeps the
    // ColorMode it stored but gets 2 and 2 for these.
    if (storing || schema >= 4) {
        SerializeFields(ar, PaperUnit, ObjectUnit);
    } else {
        PaperUnit = 2;
        ObjectUnit = 2;
    }
}

void FvFormInfo::SerializeTagged(CArchive& ar) { SerializeTaggedAs<FvFormInfo>(*this, ar); }

// A code that is not in the list falls to default and is ignored. OffsetX and OffsetY can be
// changed here even though the record never holds them.
void FvFormInfo::ApplyChanges(const CPropertyMap& changes, CChangeDataList* records) {
    for (const auto& [code, value] : changes) {
        switch (code) {
        case kPropCodeFormName: ApplyStringChange(records, code, Name, value); break;
        case kPropCodeAuthor: ApplyStringChange(records, code, Author, value); break;
        case kPropCodeContents: ApplyStringChange(records, code, Contents, value); break;
        case kPropCodeCreateTime: ApplyStringChange(records, code, CreateTime, value); break;
        case kPropCodeUpdateTime: ApplyStringChange(records, code, UpdateTime, value); break;
        case kPropCodeEditorVersion: ApplyStringChange(records, code, EditorVersion, value); break;
        case kPropCodeKinsokuString: ApplyStringChange(records, code, KinsokuString, value); break;
        case kPropCodePaperSize: ApplyLongChange(records, code, PaperSize, value); break;
        case kPropCodePaperWidth: ApplyLongChange(records, code, PaperWidth, value); break;
        case kPropCodePaperLength: ApplyLongChange(records, code, PaperLength, value); break;
        case kPropCodeMarginLeft: ApplyLongChange(records, code, MarginLeft, value); break;
        case kPropCodeMarginTop: ApplyLongChange(records, code, MarginTop, value); break;
        case kPropCodeMarginRight: ApplyLongChange(records, code, MarginRight, value); break;
        case kPropCodeMarginBottom: ApplyLongChange(records, code, MarginBottom, value); break;
        case kPropCodeOrientation: ApplyLongChange(records, code, Orientation, value); break;
        case kPropCodeUpdateRevision: ApplyLongChange(records, code, UpdateRevision, value); break;
        case kPropCodeColorMode: ApplyLongChange(records, code, ColorMode, value); break;
        case kPropCodePaperUnit: ApplyLongChange(records, code, PaperUnit, value); break;
        case kPropCodeObjectUnit: ApplyLongChange(records, code, ObjectUnit, value); break;
        case kPropCodeFormOffsetX: ApplyLongChange(records, code, OffsetX, value); break;
        case kPropCodeFormOffsetY: ApplyLongChange(records, code, OffsetY, value); break;
        default: break;
        }
    }
}

// Clone copies the source's owner, so CloneFor overwrites it afterwards to make the copy belong to
// the target form.
std::unique_ptr<FvFormInfo> FvFormInfo::CloneFor(FvFedObject* form) const {
    std::unique_ptr<FvFormInfo> copy = Clone();
    copy->Owner = form;
    return copy;
}

std::unique_ptr<FvFormInfo> FvFormInfo::Clone() const {
    auto copy = std::make_unique<FvFormInfo>();
    copy->CopyFrom(*this);
    return copy;
}

// Every field is assigned, Author and CreateTime included, so the registry and clock values that
// the constructor set inside Clone are replaced.
void FvFormInfo::CopyFrom(const FvFormInfo& source) {
    Name = source.Name;
    PaperSize = source.PaperSize;
    PaperWidth = source.PaperWidth;
    PaperLength = source.PaperLength;
    MarginLeft = source.MarginLeft;
    MarginTop = source.MarginTop;
    MarginRight = source.MarginRight;
    MarginBottom = source.MarginBottom;
    Orientation = source.Orientation;
    Author = source.Author;
    Contents = source.Contents;
    CreateTime = source.CreateTime;
    UpdateTime = source.UpdateTime;
    UpdateRevision = source.UpdateRevision;
    EditorVersion = source.EditorVersion;
    KinsokuString = source.KinsokuString;
    ColorMode = source.ColorMode;
    PaperUnit = source.PaperUnit;
    ObjectUnit = source.ObjectUnit;
    OffsetX = source.OffsetX;
    OffsetY = source.OffsetY;
    Owner = source.Owner;
}

}  // namespace fv
