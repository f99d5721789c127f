// The interchange document stream: each record described once for reading
// and writing (interchange_describe.h), the value records by their types,
// and the document as a whole.

#include "engine/document/file/interchange_document.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/document/page/value_access.h"
#include "engine/document/page/value_record.h"
#include "engine/document/records/document_indexes.h"
#include "engine/document/records/page_settings.h"
#include "engine/document/records/resource_directory.h"
#include "engine/model/form/fv_object.h"
#include "engine/model/interchange/interchange_describe.h"
#include "engine/model/properties/property_types.h"
#include "platform/archive/disk_file.h"
#include "platform/archive/memory_file.h"

namespace fv {
namespace {

// The date as the stream carries it: the document's value truncated toward
// zero (a value beyond 64 bits, or none at all, as 0).
std::int64_t StreamDate(double date) {
    // 9.2e18 stays under 2^63 (about 9.223e18), so the cast below cannot leave the int64 range;
    // NaN and the infinities fail isfinite and give 0. Example: -3.7 is stored as -3.
    if (!std::isfinite(date) || std::fabs(date) >= 9.2e18) return 0;
    return static_cast<std::int64_t>(std::trunc(date));
}

// One lambda serves both directions, so the order of the calls below is the record's layout, and
// moving a field moves it for reading and writing alike. The date and flags pass through locals
// because the header holds a double and three bools while the stream holds an int64 and one packed
// byte. A writer fills the locals before Int64 and Byte; a reader unpacks them after. Example:
// Compressed and BlankNulls set, ReservedFlag clear, gives flags 1 | 4 = 5.
template <class Io>
void DescribeDocumentHeader(Io& io, Described<Io, CDocFileHeader>& header) {
    io.Record([&](Io& r) {
        r.Long(header.Version);
        r.String(header.Title);
        std::int64_t date = 0;
        std::uint8_t flags = 0;
        if constexpr (!Io::kReading) {
            date = StreamDate(header.CreationDate);
            flags = static_cast<std::uint8_t>((header.Compressed ? 1 : 0) | (header.ReservedFlag ? 2 : 0) |
                                              (header.BlankNulls ? 4 : 0));
        }
        r.Int64(date);
        r.Byte(flags);
        r.Skip(3);
        r.Long(header.PageCount);
        r.Long(header.FormIndexPosition);
        r.Long(header.PageIndexPosition);
        r.Long(header.FontTablePosition);
        // Bits 3 to 7 of the flags byte are dropped on reading, and a writer stores them as 0, so
        // they do not survive a round trip.
        if constexpr (Io::kReading) {
            header.CreationDate = static_cast<double>(date);
            header.Compressed = flags & 1;
            header.ReservedFlag = (flags >> 1) & 1;
            header.BlankNulls = (flags >> 2) & 1;
            // Left plus Consumed is the record's whole length however much of it the fields above
            // took, so Size also counts any bytes they did not read.
            header.Size = static_cast<std::uint32_t>(r.Left() + r.Consumed());
        }
    });
}

// A magic long that a reader checks.
template <class Io>
void DescribeMagic(Io& io, std::int32_t magic) {
    // A writer writes the stored copy, which always matches. A reader has Long replace it with the
    // stream's long, and any other value raises the format error before the rest of the record is
    // touched.
    std::int32_t stored = magic;
    io.Long(stored);
    if (stored != magic) ThrowStreamFormatError();
}

template <class Io>
void DescribePageSettings(Io& io, Described<Io, CPageSettings>& s) {
    // Only the magic and version lie outside the record. The settings are described inside it in
    // layout order, and Size gets the record's whole length, as the header's does.
    DescribeMagic(io, kInterchangePageSettingsMagic);
    io.Long(s.Version);
    io.Record([&](Io& r) {
        r.Long(s.ChangeFlag);
        r.String(s.PrinterName);
        r.String(s.DeviceName);
        r.Long(s.Orientation);
        r.Long(s.PaperSize);
        r.Short(s.PaperLength);
        r.Short(s.PaperWidth);
        r.Short(s.PrintScale);
        r.Short(s.Copies);
        r.Short(s.PrintQuality);
        r.Short(s.Color);
        r.Short(s.Duplex);
        r.Short(s.XResolution);
        r.Short(s.YResolution);
        r.Short(s.TTOption);
        r.Short(s.Collate);
        r.String(s.PaperName);
        r.Short(s.DefaultSource);
        r.Bool(s.DirectPrint);
        if constexpr (Io::kReading) s.Size = static_cast<std::uint32_t>(r.Left() + r.Consumed());
    });
}

// The index and directory records end with their whole length, read last:
// a larger one has its surplus skipped, a smaller one is refused.
template <class Io>
void DescribeWholeLength(Io& io, StreamBytes length) {
    // A writer stores the length computed from the count, and a reader compares the stored length
    // with it. Example: a form index of three entries has 16 + 36 = 52 bytes; a stored 60 skips 8
    // bytes, and a stored 40 throws.
    std::int32_t stored = static_cast<std::int32_t>(length);
    io.Long(stored);
    if constexpr (Io::kReading) {
        if (stored < length) ThrowStreamFormatError();
        io.Skip(stored - length);
    }
}

// The entries of an index or a directory, three longs each.
template <class Io, class Entries>
void DescribeEntries(Io& io, Entries& entries, std::int32_t count) {
    // Reading appends count entries behind any already present, filling the three longs of each
    // through the pointers Fields gives. Writing ignores count and emits every entry, which agrees
    // with the count because Count was given the same Entries.size().
    if constexpr (Io::kReading) {
        for (std::int32_t i = 0; i < count; ++i)
            for (std::int32_t* field : entries.emplace_back().Fields()) io.Long(*field);
    } else {
        for (auto entry : entries)
            for (std::int32_t* field : entry.Fields()) io.Long(*field);
    }
}

template <class Io, class Index>
void DescribeIndex(Io& io, Index& index, std::int32_t magic) {
    DescribeMagic(io, magic);
    io.Long(index.Version);
    // The 12 is the bytes of one entry, passed to Count with the number of entries, so a reader's
    // count can be held against the bytes left.
    const std::int32_t count = io.Count(index.Entries.size(), 12);
    DescribeEntries(io, index.Entries, count);
    // The 16 covers the four longs outside the entries: magic, version, count and this length. Two
    // entries give 16 + 24 = 40.
    DescribeWholeLength(io, 16 + 12 * StreamBytes{count});
}

template <class Io>
void DescribeDirectory(Io& io, Described<Io, CResourceDirectory>& directory) {
    DescribeMagic(io, kInterchangeDirectoryMagic);
    io.Long(directory.Version);
    io.Long(directory.FormId);
    const std::int32_t count = io.Count(directory.Entries.size(), 12);
    DescribeEntries(io, directory.Entries, count);
    // The 20 adds the form id long to the index's 16, so a directory of five entries is 20 + 60 =
    // 80 bytes long.
    DescribeWholeLength(io, 20 + 12 * StreamBytes{count});
}

// The value of a change in the stream's encoding of its type.
void WriteValue(InterchangeRecordWriter& out, const CChangeData& change) {
    // The type comes from the property code here, while ReadValue switches on change.type.
    // ReadChangeData sets that type from the same code, so both sides pick the same encoding. A
    // long property whose change has size 1 goes as a boolean, a colour property in the colour
    // encoding, and any other long as a plain long.
    const PropertyValue& value = change.value;
    switch (GetPropertyType(change.code)) {
    case kPropShort: out.Short(static_cast<std::int16_t>(IntegerOf(value))); break;
    case kPropLong:
        if (change.size == 1)
            out.Bool(IntegerOf(value));
        else if (IsColorProperty(change.code))
            out.Color(static_cast<std::uint32_t>(IntegerOf(value)));
        else
            out.Long(IntegerOf(value));
        break;
    case kPropString: out.String(ValueOr<std::string>(value, {})); break;
    case kPropRect: {
        const Rect r = ValueOr<Rect>(value, {});
        // The rectangle goes as four longs in the order left, top, right, bottom, which ReadValue
        // reads back in the same order.
        for (std::int32_t v : {r.left, r.top, r.right, r.bottom}) out.Long(v);
        break;
    }
    case kPropPair: {
        const Point p = ValueOr<Point>(value, {});
        out.Long(p.x);
        out.Long(p.y);
        break;
    }
    case kPropDataSize: out.Long(IntegerOf(value)); break;
    case kPropFilePath: {
        // A file path is stored as the bytes EmbeddedFileBytes gives, with no length of its own;
        // the record's size field bounds it, and reading yields a byte buffer, not a path.
        const std::string bytes = EmbeddedFileBytes(value);
        out.RawBytes(bytes.data(), bytes.size());
        break;
    }
    case kPropBuffer: {
        const CByteBuffer bytes = ValueOr<CByteBuffer>(value, {});
        out.RawBytes(bytes.View().data(), bytes.View().size());
        break;
    }
    case kPropStringList: DescribeStringList(out, ValueOr<CStringList>(value, {})); break;
    default: break;  // no data form: written with size 0
    }
}

// The value is encoded into memory first because the record's size field comes before it. The
// archive is closed inside the block, so it is finished with the file before the bytes are copied
// out.
std::string EncodeValue(const CChangeData& change, CTempFileList* temp_files) {
    platform::archive::MemoryFile file;
    {
        CArchive ar(file, CArchive::Mode::store);
        InterchangeRecordWriter out(&ar, temp_files);
        WriteValue(out, change);
        ar.close();
    }
    return std::string(file.view());
}

// Reads a value of `size` bytes by the change's type.
PropertyValue ReadValue(InterchangeRecordReader& in, const CChangeData& change, std::int32_t size) {
    // Only the value's own bytes are read here. ReadChangeData skips whatever part of size is left
    // over and refuses a value that reads past it. The size picks the boolean form of a long,
    // matching the writer's change size, and gives the length of the two raw-byte types.
    switch (change.type) {
    case kPropShort: {
        std::int16_t v = 0;
        in.Short(v);
        return v;
    }
    case kPropLong: {
        std::int32_t v = 0;
        if (size == 1) {
            in.Bool(v);
        } else if (IsColorProperty(change.code)) {
            std::uint32_t color = 0;
            in.Color(color);
            v = static_cast<std::int32_t>(color);
        } else {
            in.Long(v);
        }
        return v;
    }
    case kPropString: {
        std::string text;
        in.String(text);
        return text;
    }
    case kPropRect: {
        Rect r;
        for (std::int32_t* v : {&r.left, &r.top, &r.right, &r.bottom}) in.Long(*v);
        return r;
    }
    case kPropPair: {
        Point p;
        in.Long(p.x);
        in.Long(p.y);
        return p;
    }
    case kPropDataSize: {
        std::int32_t v = 0;
        in.Long(v);
        return v;
    }
    case kPropFilePath: return CByteBuffer(in.RawBytes(size));
    case kPropBuffer:
        // A buffer of size 0 or less reads nothing and yields an empty value, while a file path of
        // size 0 still asks RawBytes for zero bytes.
        if (size <= 0) return {};
        return CByteBuffer(in.RawBytes(size));
    case kPropStringList: {
        CStringList list;
        DescribeStringList(in, list);
        return list;
    }
    default: return {};
    }
}

}  // namespace

// ---- the records -------------------------------------------------------------

StreamBytes CInterchangeDocumentStream::ReadDocumentHeader(CArchive& ar, CDocFileHeader& header) {
    // The magic that WriteDocumentHeader writes first is not read here; ReadDocument has already
    // consumed it to tell the file's kind.
    return ReadStream(ar, GetTempFileList(), [&](auto& in) { DescribeDocumentHeader(in, header); });
}

void CInterchangeDocumentStream::WriteDocumentHeader(CArchive& ar, const CDocFileHeader& header) {
    WriteLong(ar, kInterchangeDocumentMagic);
    WriteStream(ar, GetTempFileList(), [&](auto& out) { DescribeDocumentHeader(out, header); });
}

StreamBytes CInterchangeDocumentStream::ReadPageSettings(CArchive& ar, CPageSettings& settings) {
    return ReadStream(ar, GetTempFileList(), [&](auto& in) { DescribePageSettings(in, settings); });
}

void CInterchangeDocumentStream::WritePageSettings(CArchive& ar, const CPageSettings& settings) {
    WriteStream(ar, GetTempFileList(), [&](auto& out) { DescribePageSettings(out, settings); });
}

StreamBytes CInterchangeDocumentStream::ReadFormIndex(CArchive& ar, CFormIndex& index) {
    return ReadStream(ar, GetTempFileList(), [&](auto& in) { DescribeIndex(in, index, kInterchangeFormIndexMagic); });
}

void CInterchangeDocumentStream::WriteFormIndex(CArchive& ar, const CFormIndex& index) {
    WriteStream(ar, GetTempFileList(), [&](auto& out) { DescribeIndex(out, index, kInterchangeFormIndexMagic); });
}

StreamBytes CInterchangeDocumentStream::ReadPageIndex(CArchive& ar, CPageIndex& index) {
    return ReadStream(ar, GetTempFileList(), [&](auto& in) { DescribeIndex(in, index, kInterchangePageIndexMagic); });
}

void CInterchangeDocumentStream::WritePageIndex(CArchive& ar, const CPageIndex& index) {
    WriteStream(ar, GetTempFileList(), [&](auto& out) { DescribeIndex(out, index, kInterchangePageIndexMagic); });
}

StreamBytes CInterchangeDocumentStream::ReadResourceDirectory(CArchive& ar, CResourceDirectory& directory) {
    return ReadStream(ar, GetTempFileList(), [&](auto& in) { DescribeDirectory(in, directory); });
}

void CInterchangeDocumentStream::WriteResourceDirectory(CArchive& ar, const CResourceDirectory& directory) {
    WriteStream(ar, GetTempFileList(), [&](auto& out) { DescribeDirectory(out, directory); });
}

// ---- values and pages --------------------------------------------------------

StreamBytes CInterchangeDocumentStream::ReadChangeData(CArchive& ar, CFieldValue& value) {
    InterchangeRecordReader in(ar, GetTempFileList());
    std::int32_t size = 0, object_id = 0, code = 0;
    in.Long(size);
    in.Long(object_id);
    in.Long(code);
    // The size is checked against the bytes left after the 12-byte head, before any read or
    // allocation uses it, so a damaged size cannot ask for more than the stream holds.
    if (size < 0 || size > in.Left()) ThrowStreamFormatError();
    auto change = std::make_unique<CChangeData>();
    // Only the low 16 bits of the stored code are kept, so a stored 0x00010005 is taken as code 5.
    change->code = static_cast<std::uint16_t>(code);
    change->type = GetPropertyType(change->code);
    change->size = static_cast<std::uint32_t>(size);
    const StreamBytes before = in.Consumed();
    // Types with no read form (unknown, vertex, and any past the string list) are skipped whole,
    // leaving the change with its code, type and size but no value.
    if (change->type == kPropUnknown || change->type == kPropVertex || change->type > kPropStringList)
        in.Skip(size);
    else
        change->value = ReadValue(in, *change, size);
    // Example: a plain long with size 10 reads 4 bytes, and the remaining 6 are skipped; a
    // rectangle with size 8 reads 16 and is refused. The return counts everything the reader took,
    // head included.
    const StreamBytes used = in.Consumed() - before;
    if (used > size) ThrowStreamFormatError();
    in.Skip(size - used);
    value.ObjectId = object_id;
    value.Change = std::move(change);
    return in.Consumed();
}

void CInterchangeDocumentStream::WriteChangeData(CArchive& ar, const CFieldValue& value) {
    // The value is encoded before anything is written because its length goes first. value.Change
    // is dereferenced, so a field value without a change record cannot be written or measured.
    const std::string bytes = EncodeValue(*value.Change, GetTempFileList());
    InterchangeRecordWriter out(&ar, GetTempFileList());
    out.Size(static_cast<StreamBytes>(bytes.size()));
    out.Long(value.ObjectId);
    out.Long(static_cast<std::int32_t>(value.Change->code));
    out.RawBytes(bytes.data(), bytes.size());
}

StreamBytes CInterchangeDocumentStream::ChangeDataSize(const CFieldValue& value) {
    // The 12 is the size, object id and code longs. The value is encoded in full just to count it,
    // so the result matches what WriteChangeData writes.
    return 12 + static_cast<StreamBytes>(EncodeValue(*value.Change, GetTempFileList()).size());
}

// Values go first in a fixed order of kinds (printer, form, layer, object), each record becoming a
// directory entry of its kind, byte length and start position. Each object list then becomes one
// entry of kind kResourceObjectList. The directory comes last, after everything it points at.
void CInterchangeDocumentStream::WritePageData(CArchive& ar, CDocumentPage& page, CDocumentFile& document) {
    CResourceDirectory directory;
    directory.FormId = page.FormId;
    ar.flush();
    for (const std::int32_t type :
         {kResourcePrinterValue, kResourceFormValue, kResourceLayerValue, kResourceObjectValue}) {
        page.Values(type).ForEach([&](const CFieldKey&, const CFieldValue& value) {
            const auto offset = static_cast<std::int32_t>(ar.position());
            WriteChangeData(ar, value);
            directory.AddEntry({type, static_cast<std::int32_t>(ar.position() - offset), offset});
        });
    }
    page.ObjectLists.ForEach([&](std::int32_t key, const CPageObjectList& list) {
        ar.flush();
        const std::uint64_t start = ar.position();
        WriteLong(ar, key);
        // The count covers only objects for which HasInterchangeRecord holds.
        const auto count = std::count_if(list.Objects.begin(), list.Objects.end(),
                                         [](const FvObject* object) { return HasInterchangeRecord(*object); });
        WriteLong(ar, static_cast<std::int32_t>(count));
        for (FvObject* object : list.Objects) WriteObjectRecord(ar, *object);
        ar.flush();
        directory.AddEntry(
            {kResourceObjectList, static_cast<std::int32_t>(ar.position() - start), static_cast<std::int32_t>(start)});
    });
    // The directory's own position, which object lists have moved beyond
    // the values.
    ar.flush();
    // Page numbers follow the page index's length, so pages must be written in order; with two
    // entries already present, this page becomes 3. The entry records the position of the
    // directory about to be written, not the page's start.
    const auto page_number = static_cast<std::int32_t>(document.PageIndex().Entries.size()) + 1;
    document.PageIndex().AddEntry({static_cast<std::int32_t>(ar.position()), page_number, page.FormId});
    WriteResourceDirectory(ar, directory);
}

// ---- the document ------------------------------------------------------------

void CInterchangeDocumentStream::ApplyPrinterDefaults(CPageSettings& settings) {
    FillPageSettingsFromDefaultPrinter(settings, default_printer_);
}

// Fills the two index positions the header carries, so it must run after the form index is
// complete and before the header is written. 105 is the fixed byte count ahead of the form index,
// and the encoded lengths of the four strings are added to it. Example: 40 string bytes and two
// forms put the form index at 145 and the page index at 145 + 16 + 24 = 185. The font table
// position is left as it is.
void CInterchangeDocumentStream::ComputeHeaderOffsets(CDocumentFile& document) {
    CDocFileHeader& header = document.Header();
    const CPageSettings& settings = document.PageSettings();
    const StreamBytes strings = StringByteCount(header.Title) + StringByteCount(settings.PrinterName) +
                                StringByteCount(settings.DeviceName) + StringByteCount(settings.PaperName);
    header.FormIndexPosition = static_cast<std::uint32_t>(105 + strings);
    header.PageIndexPosition =
        header.FormIndexPosition + 16 + 12 * static_cast<std::uint32_t>(document.FormIndex().Entries.size());
}

void CInterchangeDocumentStream::WriteDocument(CArchive& ar, CDocumentFile& document) {
    // The offsets are computed first because the header that carries them is written first. The
    // records follow in the order ReadStreamBody reads them back.
    document.EndDataArchive();
    ComputeHeaderOffsets(document);
    WriteDocumentHeader(ar, document.Header());
    WritePageSettings(ar, document.PageSettings());
    WriteFormIndex(ar, document.FormIndex());
    WritePageIndex(ar, document.PageIndex());
    document.WriteDataStream(ar);
}

bool CInterchangeDocumentStream::ReadStreamBody(CArchive& ar, CDocumentFile& document) {
    // Reads in the order WriteDocument writes. Each step throws on damage, so the true at the end
    // is the only value returned.
    ReadDocumentHeader(ar, document.Header());
    ReadPageSettings(ar, document.PageSettings());
    ApplyPrinterDefaults(document.PageSettings());
    ReadFormIndex(ar, document.FormIndex());
    ReadPageIndex(ar, document.PageIndex());
    document.ReadDataStream(ar);
    return true;
}

// The first long picks the path: the interchange magic reads on, a native document's first long
// returns false for the caller, and anything else is taken as XML. The XML reader gets the whole
// file, so the file is sought back to its start, before the four bytes just read.
bool CInterchangeDocumentStream::ReadDocument(CArchive& ar, CDocumentFile& document) {
    std::int32_t first = 0;
    ReadLong(ar, first);
    if (first == kInterchangeDocumentMagic) return ReadStreamBody(ar, document);
    if (first == kNativeDocumentFirstLong) return false;
    if (!xml_reader_) ThrowStreamFormatError();
    std::string result, error;
    ar.file().seek(0, platform::archive::File::Origin::begin);
    xml_reader_(ar.file(), GetTempFileList(), result, error);
    // Error text takes precedence over a result path. An empty path without error raises the
    // format error, as does a converted file that cannot be opened.
    if (!error.empty()) ThrowAppExceptionText(error);
    if (result.empty()) ThrowStreamFormatError();
    std::unique_ptr<platform::archive::DiskFile> file;
    try {
        file = std::make_unique<platform::archive::DiskFile>(result, platform::archive::DiskFile::Mode::read);
    } catch (const platform::archive::FileException&) {
        ThrowStreamFormatError();
    }
    // converted is declared after file, so the archive is destroyed before the file it reads.
    CArchive converted(*file, CArchive::Mode::load);
    // The fresh stream has no XML reader, so a converted file without the interchange magic throws
    // the format error instead of being converted again. It shares the temp file list that holds
    // the converted file, and the default printer.
    CInterchangeDocumentStream plain;  // the converted file is no XML document again
    plain.SetTempFileList(GetTempFileList());
    plain.SetDefaultPrinter(default_printer_);
    return plain.ReadDocument(converted, document);
}

}  // namespace fv
