#pragma once
// CInterchangeStream: the engine's compact, platform-neutral byte-stream
// form of a report form (the interchange form stream), read and written
// over an archive. A drawing control that is given a file which is not a
// form file reads it as such a stream; output documents keep the forms of
// their pages in it.
//
// Encoding, every number big-endian:
//   short 2 bytes; long 4; 64-bit 8 (high half first); boolean 1 (written 0
//   or 1, only bit 0 read); colour 4 (0xFF, red, green, blue; the engine's
//   0x00BBGGRR loses its top byte); string: a long n, then n UTF-16 code
//   units (interchange_text.h); time: a 64-bit count of milliseconds since
//   1970; reserved long: written 0, read and ignored.
// Records: a long holding the number of bytes that follow, then, for a kind
//   that extends another, the base kind's whole record, then the version
//   and the kind's own fields. A reader reads the fields it knows, the
//   newer ones only when the version is above the one that lacked them, and
//   skips whatever else the declared size holds.
// Form stream: the string "Quintavellgard Form", the form-information
//   record, a long f and f font records, a long l, a reserved long, l layer
//   records (each with its object list), and the form's TrailerValue.
// Object list: a long n, then n times the object's interchange type number
//   (a long) and its record. Groups, OLE objects and bare FvObject and
//   FvGraphic objects have no record and are left out.
// Each record's fields are listed once, in a description that both reads
// and writes them (interchange_describe.h).
//
// Every count and size read is checked against the rest of the stream (and
// of its record) before anything is allocated or read, so a damaged stream
// raises CAppException 61728 (a wrong header: the archive's exception with
// cause bad_index) and never reads out of bounds or allocates without
// limit. Reading leaves the parts already read in the form root; the caller
// discards the root on any exception.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/serial/archive_types.h"
#include "engine/model/serial/string_list.h"

namespace fv {

class CTempFileList;
class FvArc;
class FvBarcode;
class FvBox;
class FvCircle;
class FvData;
class FvField;
class FvFedObject;
class FvFontDesc;
class FvFormInfo;
class FvGraphic;
class FvImage;
class FvImageField;
class FvLayer;
class FvLine;
class FvList;
class FvMacroPdf;
class FvObject;
class FvPdf417;
class FvPolygon;
class FvQR;
class FvText;

// Bytes consumed from a stream (sizes of nested records add up beyond 32
// bits in a damaged stream, so the sums are 64-bit).
using StreamBytes = std::int64_t;

// The interchange type numbers of the object kinds that have a record
// (they differ from GetObjectType's numbers).
enum InterchangeType : std::int32_t {
    kInterchangeNone = 0,  // no record
    kInterchangeText = 1,
    kInterchangeLine = 2,
    kInterchangeBox = 3,
    kInterchangeCircle = 4,
    kInterchangeArc = 5,
    kInterchangePolygon = 6,
    kInterchangeImage = 7,
    kInterchangeBarcode = 8,
    kInterchangeData = 9,
    kInterchangeList = 10,
    kInterchangeImageField = 11,
    kInterchangeTextField = 12,
    kInterchangePdf417 = 101,
    kInterchangeQR = 102,
    kInterchangeMacroPdf = 103,
};

inline constexpr std::string_view kInterchangeFormHeader = "Quintavellgard Form";

class CInterchangeStream {
public:
    // Where pictures read from a stream keep their embedded bytes (not
    // owned); needed before reading any form that may hold pictures.
    void SetTempFileList(CTempFileList* list) { temp_files_ = list; }
    CTempFileList* GetTempFileList() const { return temp_files_; }

    // Primitives. Each read answers the bytes it consumed; a read that gets
    // fewer bytes than it needs raises CAppException 61728.
    static StreamBytes ReadShort(CArchive& ar, std::int16_t& value);
    static void WriteShort(CArchive& ar, std::int16_t value);
    static StreamBytes ReadLong(CArchive& ar, std::int32_t& value);
    static void WriteLong(CArchive& ar, std::int32_t value);
    static StreamBytes ReadInt64(CArchive& ar, std::int64_t& value);
    static void WriteInt64(CArchive& ar, std::int64_t value);
    static StreamBytes ReadBool(CArchive& ar, bool& value);
    static void WriteBool(CArchive& ar, bool value);
    static StreamBytes ReadColor(CArchive& ar, std::uint32_t& color);
    static void WriteColor(CArchive& ar, std::uint32_t color);
    static StreamBytes ReadString(CArchive& ar, std::string& text);
    static void WriteString(CArchive& ar, std::string_view text);
    static StreamBytes ReadReserved(CArchive& ar);
    static void WriteReserved(CArchive& ar);
    // The form-information dates "YYYY/MM/DD hh:mm:ss" in local time.
    // WriteTime takes a text of exactly that shape (any other text writes
    // the current time); ReadTime gives that shape, or "" for a time whose
    // year lies outside 0 to 9999.
    static StreamBytes ReadTime(CArchive& ar, std::string& text);
    static void WriteTime(CArchive& ar, std::string_view text);
    static void WriteCurrentTime(CArchive& ar);
    // Bytes copied between the stream and a file in pieces of at most this.
    static constexpr std::size_t kCopyPiece = 1000000;

    // Record framing. SkipRest finishes a record: skips what remains of the
    // declared size, or raises 61728 when more than it was consumed.
    // SkipRecord skips a whole record and answers its size plus 4.
    static void SkipRest(CArchive& ar, StreamBytes consumed, StreamBytes declared);
    static StreamBytes SkipRecord(CArchive& ar);
    // 2 x the code units the text is written with.
    static StreamBytes StringByteCount(std::string_view text);

    // The form stream. ReadForm and ReadFormFile expect a newly constructed
    // root; ReadFormFile raises 61728 when the file cannot be opened. The
    // reader leaves the root's identifier map to its caller. WriteForm
    // rebuilds the root's identifier map (without renumbering) first.
    void ReadFormFile(FvFedObject& root, const std::filesystem::path& path);
    void ReadForm(CArchive& ar, FvFedObject& root);
    void WriteForm(CArchive& ar, FvFedObject& root);
    StreamBytes ReadFormInfo(CArchive& ar, FvFormInfo& info);
    void WriteFormInfo(CArchive& ar, const FvFormInfo& info);
    StreamBytes ReadFontList(CArchive& ar, FvFedObject& root);
    void WriteFontList(CArchive& ar, const FvFedObject& root);
    StreamBytes ReadFontDesc(CArchive& ar, FvFontDesc& font);
    void WriteFontDesc(CArchive& ar, const FvFontDesc& font);
    StreamBytes ReadLayerList(CArchive& ar, FvFedObject& root);
    void WriteLayerList(CArchive& ar, FvFedObject& root);
    StreamBytes ReadLayer(CArchive& ar, FvLayer& layer);
    void WriteLayer(CArchive& ar, FvLayer& layer);

    // Object lists. ReadLayerObjects appends to the layer (which becomes the
    // objects' layer); ReadObjectList to a plain list (no layer). An entry
    // of an unknown type number is skipped; an object whose record reader
    // refuses it is dropped; reading goes on with the next entry.
    StreamBytes ReadLayerObjects(CArchive& ar, FvLayer& layer);
    StreamBytes ReadObjectList(CArchive& ar, std::vector<std::unique_ptr<FvObject>>& objects);
    void WriteObjectList(CArchive& ar, const std::vector<std::unique_ptr<FvObject>>& objects);
    // A default-constructed object of the kind, or null for another number.
    static std::unique_ptr<FvObject> CreateObjectByType(std::int32_t type);
    // Reads the object's record (skips it without an object); `success`
    // tells whether the object may be kept.
    StreamBytes ReadObjectRecord(CArchive& ar, FvObject* object, bool& success);
    // The type number and the record; nothing for a kind without a record.
    void WriteObjectRecord(CArchive& ar, FvObject& object);
    static std::int32_t InterchangeTypeOf(const FvObject& object);
    static bool HasInterchangeRecord(const FvObject& object);
    static std::int32_t CountInterchangeObjects(const std::vector<std::unique_ptr<FvObject>>& objects);
    // The value of the object's record size field (0 for a kind without a
    // record).
    StreamBytes ObjectRecordSize(FvObject& object);
    StreamBytes ReadStringList(CArchive& ar, CStringList& list);
    void WriteStringList(CArchive& ar, const CStringList& list);
    // The drawing-object base record that starts every object record.
    StreamBytes ReadObjectBase(CArchive& ar, FvObject& object);
    void WriteObjectBase(CArchive& ar, const FvObject& object);

    // Line art.
    StreamBytes ReadGraphic(CArchive& ar, FvGraphic& graphic);
    void WriteGraphic(CArchive& ar, const FvGraphic& graphic);
    StreamBytes ReadLine(CArchive& ar, FvLine& line);
    void WriteLine(CArchive& ar, const FvLine& line);
    StreamBytes ReadBox(CArchive& ar, FvBox& box);
    void WriteBox(CArchive& ar, const FvBox& box);
    // Circles and arcs take their rectangle (and so centre and radii) from
    // the anchor and the opposite corner.
    StreamBytes ReadCircle(CArchive& ar, FvCircle& circle);
    void WriteCircle(CArchive& ar, const FvCircle& circle);
    StreamBytes ReadArc(CArchive& ar, FvArc& arc);
    void WriteArc(CArchive& ar, const FvArc& arc);
    StreamBytes ReadPolygon(CArchive& ar, FvPolygon& polygon);
    void WritePolygon(CArchive& ar, const FvPolygon& polygon);

    // Pictures. A picture carries its file's bytes when Embed is set, or
    // when DocumentFlag is set on a fixed picture (never a picture field):
    // the writer copies EmbedFile (with Embed) or FileName and sets
    // DataSize. Bytes taken from FileName are also copied into a new work
    // file of the picture's (else the stream's) temporary-file list, which
    // becomes its EmbedFile with Embed set, so later writes carry the same
    // bytes. The reader puts the bytes into a new file of the stream's
    // temporary-file list (EmbedFile, with Embed set); without one it raises
    // FileException. A file that cannot be opened raises FileException.
    StreamBytes ReadImage(CArchive& ar, FvImage& image);
    void WriteImage(CArchive& ar, FvImage& image);
    StreamBytes ReadImageField(CArchive& ar, FvImageField& field);
    void WriteImageField(CArchive& ar, FvImageField& field);

    // Texts and fields. The data field and the text field share one record.
    // A list's cells are data-field records, row by row; a cell of another
    // type number makes the list fail (`success` false: the caller drops
    // it). A position without a cell is written as a new data field.
    StreamBytes ReadText(CArchive& ar, FvText& text);
    void WriteText(CArchive& ar, const FvText& text);
    StreamBytes ReadDataField(CArchive& ar, FvField& field);
    void WriteDataField(CArchive& ar, const FvField& field);
    StreamBytes ReadList(CArchive& ar, FvList& list, bool& success);
    void WriteList(CArchive& ar, const FvList& list);

    // Barcodes and two-dimensional codes. At most 8 bar sizes are kept; a
    // larger stored count has its surplus skipped.
    StreamBytes ReadBarcode(CArchive& ar, FvBarcode& barcode);
    void WriteBarcode(CArchive& ar, const FvBarcode& barcode);
    StreamBytes ReadPdf417(CArchive& ar, FvPdf417& pdf);
    void WritePdf417(CArchive& ar, const FvPdf417& pdf);
    StreamBytes ReadMacroPdf(CArchive& ar, FvMacroPdf& macro);
    void WriteMacroPdf(CArchive& ar, const FvMacroPdf& macro);
    StreamBytes ReadQR(CArchive& ar, FvQR& qr);
    void WriteQR(CArchive& ar, const FvQR& qr);

private:
    CTempFileList* temp_files_ = nullptr;
};

}  // namespace fv
