// Pictures and picture fields: their records field by field (current,
// legacy and old versions), embedded picture bytes carried through work
// files of the temporary-file list and the thread's serialisation context,
// property changes, geometry and copies.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "engine/base/app_exception.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/objects/fv_image_field.h"
#include "engine/model/objects/image_file_type.h"
#include "engine/model/serial/serialize_context.h"
#include "object_record_helpers.h"
#include "platform/archive/disk_file.h"
#include "platform/clock/clock.h"
#include "platform/picture/dib.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using platform::archive::ArchiveException;
using platform::archive::FileException;
using platform::archive::MemoryFile;
using testing::Bytes;
using testing::Chunk;
using testing::FormLayer;
using testing::LoadTagged;
using testing::StoreTagged;

// A picture file's bytes: a bitmap header and varied content.
std::string PictureBytes(std::size_t size, unsigned seed) {
    // Seeding with a fixed value makes the content repeatable, so the same size and seed always
    // give the same bytes. The first two bytes are then overwritten with "BM" so the content
    // starts like a bitmap file. Callers pass sizes of at least 2.
    std::string bytes(size, '\0');
    std::mt19937 random(seed);
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    bytes[0] = 'B';
    bytes[1] = 'M';
    return bytes;
}

// The qualified call runs the base class's SerializeTagged rather than the picture's override. The
// result is only the common object chunk, which picture and field records begin with inside their
// own chunk.
std::string ObjectPart(FvObject& object) {
    MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    object.FvObject::SerializeTagged(ar);
    ar.close();
    return std::string(file.view());
}

// Every field gets a distinct, non-default value, including negative and non-ASCII ones. A field
// written out of place or with the wrong width then shows up as a byte mismatch, and a round trip
// shows which fields survive.
void FillPicture(FvImage& image) {
    image.Name = "社章";
    image.StartX = 120000;
    image.StartY = 340000;
    image.Width = 560000;
    image.Height = 280000;
    image.Extra66 = 66;
    image.Extra67 = -67;
    image.FileName = "logo.bmp";
    image.Extra68 = 68;
    image.Frame = 1;
    image.LineStyle = 3;
    image.LineWidth = 28346;
    image.LineColor = 0x00FF00;
    image.BitmapWidth = 640;
    image.BitmapHeight = 480;
    image.KeepRatio = 1;
    image.BitmapType = kImageBmp;
    image.Direction = kDirectionUpsideDown;
    image.ImageAdjust = 0;
    image.ImageDpi = 300;
}

// The picture's own fields up to the embed flag's successors, as the record
// lays them out.
Bytes PictureFields(const FvImage& p, std::uint32_t version, std::int32_t document_flag, std::int32_t embed) {
    // Version and document flag come first, 4 bytes each, which is why the old-version test drops
    // the first 8 bytes to reuse the rest. LineStyle is the only field narrowed, to 16 bits. Name
    // is not here; it travels in the object part. Callers chain what follows BitmapType: for
    // version 22 the direction, adjustment and resolution; for an embedded legacy record the byte
    // count and the bytes.
    Bytes b;
    b.U32(version).I32(document_flag).I32(p.Width).I32(p.Height).I32(p.Extra66).I32(p.Extra67).Str(p.FileName);
    b.I32(p.Extra68).I32(p.Frame).U16(static_cast<std::uint16_t>(p.LineStyle)).I32(p.LineWidth).U32(p.LineColor);
    b.I32(embed).U32(p.BitmapWidth).U32(p.BitmapHeight).I32(p.KeepRatio).I32(p.BitmapType);
    return b;
}

// A work folder with a picture file in it and a temporary-file list whose
// work files go there.
struct PictureFiles {
    // Members are initialised in declaration order: the folder exists before its path is taken,
    // and work_folder is set before list is constructed from its address.
    testsupport::TempDir dir;
    std::string work_folder = dir.path().string();
    CTempFileList list{&work_folder};
    std::string picture = (dir / "picture.bmp").string();
    std::string bytes;

    // The size doubles as the seed, so two instances of the same size hold identical bytes. The
    // default 5000 is the length other tests search for as 4 bytes in front of the data.
    explicit PictureFiles(std::size_t size = 5000) : bytes(PictureBytes(size, static_cast<unsigned>(size))) {
        testsupport::write_file(picture, bytes);
    }
};

// A current record is version 22 with document flag 0 and embed flag 0, followed by direction,
// adjustment 0 and resolution 300. Storing the loaded picture again must reproduce the bytes, so
// nothing read is lost or defaulted differently.
TEST(PictureRecord, FieldsInTheirOrder) {
    FvImage image;
    FillPicture(image);
    const std::string own = PictureFields(image, 22, 0, 0).I32(kDirectionUpsideDown).I32(0).I32(300).str();
    const std::string expected = Chunk(kTagFvImage, ObjectPart(image) + own);
    EXPECT_EQ(StoreTagged(image), expected);

    FvImage read;
    LoadTagged(read, expected);
    EXPECT_EQ(read.Name, "社章");
    // SeqNo is never assigned in this test; 12 is what a loaded picture carries.
    EXPECT_EQ(read.SeqNo, 12);
    EXPECT_EQ(read.FileName, "logo.bmp");
    EXPECT_EQ(read.LineStyle, 3);
    EXPECT_EQ(read.BitmapType, kImageBmp);
    EXPECT_EQ(read.Direction, kDirectionUpsideDown);
    EXPECT_EQ(read.ImageDpi, 300);
    // Without embedding the record holds no data, so loading sets no work file name.
    EXPECT_EQ(read.Embed, 0);
    EXPECT_EQ(read.EmbedFile, "");
    EXPECT_EQ(StoreTagged(read), expected);
}

// A field stores the whole picture chunk nested inside its own chunk, then its own part after it.
TEST(PictureRecord, FieldIsThePictureChunkThenItsNumberAndLink) {
    FvImageField field;
    FillPicture(field);
    field.FieldNumber = 7;
    field.URL = "https://example.invalid/p.png";
    field.Expire = 0x0102030405060708;
    const std::string picture =
        Chunk(kTagFvImage,
              ObjectPart(field) + PictureFields(field, 22, 0, 0).I32(kDirectionUpsideDown).I32(0).I32(300).str());
    // The 64-bit Expire is split into two 32-bit words, low word first: 0x0102030405060708 is
    // written as 0x05060708, then 0x01020304.
    const std::string own = Bytes().U32(21).I32(7).Str(field.URL).U32(0x05060708).U32(0x01020304).str();
    const std::string expected = Chunk(kTagFvImageField, picture + own);
    EXPECT_EQ(StoreTagged(field), expected);

    FvImageField read;
    LoadTagged(read, expected);
    EXPECT_EQ(read.SeqNo, 21);
    EXPECT_EQ(read.FieldNumber, 7);
    EXPECT_EQ(read.URL, field.URL);
    EXPECT_EQ(read.Expire, field.Expire);
    EXPECT_EQ(read.FileName, "logo.bmp");
}

// A legacy layer writes version 11. With embedding on, this picture's record carries document flag
// 1 and embed 1, then the byte count and the file's bytes, and ends there. Only the tail is
// compared.
TEST(PictureRecord, LegacySaveEndsAfterTheEmbeddedData) {
    PictureFiles files;
    FormLayer legacy(true);
    auto& image = legacy.Add<FvImage>();
    FillPicture(image);
    image.FileName = files.picture;
    image.SetTempFileList(&files.list);
    image.SetEmbedData(true);

    const std::string record = testing::StoreRecord(image);
    const std::string tail =
        PictureFields(image, 11, 1, 1).U32(static_cast<std::uint32_t>(files.bytes.size())).str() + files.bytes;
    // Guards the substr below: a record shorter than the tail would make substr throw instead of
    // failing the comparison.
    ASSERT_GE(record.size(), tail.size());
    EXPECT_EQ(record.substr(record.size() - tail.size()), tail) << "no direction or resolution after the data";

    // A legacy picture field: the picture part, then version 10 and the number only.
    auto& field = legacy.Add<FvImageField>();
    field.FileName = "x.bmp";
    field.FieldNumber = 9;
    // URL is set only to show that the legacy field part leaves it out. Expire is absent from the
    // tail as well.
    field.URL = "not stored";
    const std::string field_record = testing::StoreRecord(field);
    const std::string field_tail = PictureFields(field, 11, 0, 0).U32(10).I32(9).str();
    EXPECT_EQ(field_record.substr(field_record.size() - field_tail.size()), field_tail);
}

// Records of older editors: an object record of schema 10 whose picture
// part has version 10 (no DocumentFlag) or 21 (a direction, no resolution).
TEST(PictureRecord, OlderVersionsLoadWithDefaults) {
    FvImage fields;
    fields.FileName = "old.bmp";
    fields.Width = 1000;
    fields.Height = 2000;
    fields.BitmapType = kImageBmp;
    // Builds a record by hand: the class header of schema 10, an object part of version 10, then
    // the picture part. A version above 10 adds the flag, and one above 20 adds the direction.
    auto record = [&](std::uint32_t version) {
        Bytes b;
        b.NewClass("FvImage", 10);
        b.U32(10).Str("P").I32(12).I32(0).I32(5).I32(6).I32(1).U32(0xFFFFFF).I32(1);  // object part, version 10
        b.U32(version);
        if (version > 10) b.I32(1);                                               // DocumentFlag
        // PictureFields writes version and flag as its first 8 bytes. Dropping them leaves Width
        // through BitmapType, so the hand-written version and flag take their place.
        const std::string rest = PictureFields(fields, 0, 0, 0).str().substr(8);  // without version and flag
        b.Append(rest);
        if (version > 20) b.I32(kDirectionQuarter);
        return b.str();
    };

    // Fields a version lacks take defaults: document flag 0, upright direction, adjustment 1 and
    // resolution 600.
    auto v10 = testing::LoadRecord<FvImage>(record(10));
    EXPECT_EQ(v10->FileName, "old.bmp");
    EXPECT_EQ(v10->Height, 2000);
    EXPECT_EQ(v10->DocumentFlag, 0);
    EXPECT_EQ(v10->Direction, kDirectionUpright);
    EXPECT_EQ(v10->ImageAdjust, 1);
    EXPECT_EQ(v10->ImageDpi, 600);

    // Version 21 reads flag and direction from the record but still defaults the resolution to
    // 600.
    auto v21 = testing::LoadRecord<FvImage>(record(21));
    EXPECT_EQ(v21->DocumentFlag, 1);
    EXPECT_EQ(v21->Direction, kDirectionQuarter);
    EXPECT_EQ(v21->ImageDpi, 600);
}

// The bytes embedded from the picture's own file are also kept in a work
// file, so a second save still carries them, even when the picture file is
// gone by then.
TEST(EmbeddedPicture, SurvivesASecondSave) {
    // Embedding is switched on through the form here, not the picture. The first store still sets
    // Embed, DataSize and a work file on the picture itself.
    PictureFiles files;
    FormLayer current(false);
    auto& image = current.Add<FvImage>();
    image.FileName = files.picture;
    image.SetTempFileList(&files.list);
    current.form.SetEmbedData(true);

    const std::string first = StoreTagged(image);
    // The data is written as a 4-byte length of 5000, immediately followed by the file's bytes.
    EXPECT_NE(first.find(Bytes().U32(5000).str() + files.bytes), std::string::npos);
    EXPECT_EQ(image.Embed, 1);
    EXPECT_EQ(image.DataSize, 5000u);
    ASSERT_FALSE(image.EmbedFile.empty());
    EXPECT_EQ(testsupport::read_file(image.EmbedFile), files.bytes);
    EXPECT_EQ(files.list.GetFiles().size(), 1u);

    // Removing the source leaves the work file as the only place the bytes can come from.
    std::filesystem::remove(files.picture);
    EXPECT_EQ(StoreTagged(image), first);
    EXPECT_EQ(files.list.GetFiles().size(), 1u) << "the work file is made once";

    // Without a list the bytes still come from the picture's file each time.
    PictureFiles other;
    FvImage loose;
    loose.FileName = other.picture;
    loose.SetEmbedData(true);
    const std::string loose_first = StoreTagged(loose);
    EXPECT_EQ(loose.Embed, 0);
    EXPECT_EQ(StoreTagged(loose), loose_first);
}

// Embed is switched on before a file is set, and changing the file clears EmbedFile. The store
// then reads the new file, embeds its bytes and writes them to a fresh work file. ApplyChanges
// accepts a null change list.
TEST(EmbeddedPicture, ChangedFileOfAnEmbeddedPictureIsStoredFromTheNewFile) {
    PictureFiles files;
    FvImageField field;
    field.SetTempFileList(&files.list);
    field.ApplyChanges(CPropertyMap(FvImage::kPropCodeEmbed, std::int32_t{1}), nullptr);
    field.ApplyChanges(CPropertyMap(FvImage::kPropCodeFileName, files.picture), nullptr);
    ASSERT_EQ(field.EmbedFile, "");
    const std::string record = StoreTagged(field);
    EXPECT_NE(record.find(files.bytes), std::string::npos);
    EXPECT_EQ(testsupport::read_file(field.EmbedFile), files.bytes);
}

// A picture of 2.5 MB embedded into a form file on disk, loaded into a work
// file and saved again: both the work file and the second form file are
// byte-identical to what went in. The form stores its save time, which it
// takes from the program's clock: fixed here, so that a slow machine
// crossing a second between the saves changes nothing.
TEST(EmbeddedPicture, LargePictureComesBackByteIdentical) {
    // The destructor puts the real clock back even when an assertion ends the test early, so later
    // tests do not inherit the fixed time.
    struct FixedClock {
        FixedClock() { platform::clock::set_now(platform::clock::DateTime{2025, 6, 7, 8, 9, 10}); }
        ~FixedClock() { platform::clock::set_now(std::nullopt); }
    } clock;
    // The picture is 2,500,000 bytes. DataSize and the form file's size are checked against this
    // figure below.
    PictureFiles files(2500000);
    auto form = testing::MakeSampleForm(false);
    auto image = std::make_unique<FvImage>();
    image->Name = "大きな写真";
    image->FileName = files.picture;
    image->Width = 1000000;
    image->Height = 800000;
    // The type is taken from the file, and the loaded picture is expected to report kImageBmp.
    image->BitmapType = GetImageFileType(files.picture);
    form->Layers[0]->AppendObject(std::move(image));
    form->RebuildObjectMap(true);
    form->SetTempFileList(&files.list);
    form->SetEmbedData(true);

    auto save = [](FvFedObject& f, const std::filesystem::path& path) {
        platform::archive::DiskFile file(path, platform::archive::DiskFile::Mode::create);
        CArchive ar(file, CArchive::Mode::store);
        ar.write_object(&f);
        ar.close();
    };
    const auto first_path = files.dir / "first.fvf";
    save(*form, first_path);
    // The first form and the source picture are both gone before loading. The loaded picture's
    // bytes can therefore only come from the form file.
    form.reset();
    std::filesystem::remove(files.picture);

    // A separate list for loading, so that work files made while reading land here and not in the
    // list used for saving.
    CTempFileList reading_list(&files.work_folder);
    std::unique_ptr<FvFedObject> loaded;
    {
        // The scope makes reading_list the thread's list for the duration of the read, and
        // pictures loaded inside it write their work files there.
        CSerializeContextScope context(&reading_list);
        platform::archive::DiskFile file(first_path, platform::archive::DiskFile::Mode::read);
        CArchive ar(file, CArchive::Mode::load);
        loaded.reset(static_cast<FvFedObject*>(ar.read_object(FV_RUNTIME_CLASS(FvFedObject)).owned.release()));
        // The reader consumed every byte of the form file, including the embedded data.
        EXPECT_EQ(ar.remaining(), 0u);
    }
    ASSERT_TRUE(loaded);
    // The context only lasted for the read, so the loaded form is given the list itself before its
    // second save.
    loaded->SetTempFileList(&reading_list);
    // The picture appended last to layer 0 comes back last in that layer.
    const auto& picture = dynamic_cast<const FvImage&>(*loaded->Layers[0]->Objects.back());
    EXPECT_EQ(picture.Embed, 1);
    EXPECT_EQ(picture.DataSize, 2500000u);
    EXPECT_EQ(picture.BitmapType, kImageBmp);
    EXPECT_EQ(testsupport::read_file(picture.EmbedFile), files.bytes);

    const auto second_path = files.dir / "second.fvf";
    save(*loaded, second_path);
    const std::string first = testsupport::read_file(first_path);
    // With the clock fixed, the save time is equal too, so the whole second file must match the
    // first byte for byte.
    EXPECT_EQ(testsupport::read_file(second_path), first);
    EXPECT_NE(first.find("2025/06/07 08:09:10"), std::string::npos) << "the save time";
    // The form file is larger than the picture, since the picture's bytes are inside it.
    EXPECT_GT(std::filesystem::file_size(first_path), 2500000u);
}

// A record with embedded data needs a list to write its work file into on load. With no list in
// the thread's context, loading throws FileException.
TEST(EmbeddedPicture, LoadingTakesTheListOfTheThreadsContext) {
    PictureFiles files;
    FvImage image;
    image.FileName = files.picture;
    image.SetTempFileList(&files.list);
    image.SetEmbedData(true);
    const std::string record = StoreTagged(image);

    ASSERT_EQ(g_SerializeContext.TempFileList, nullptr);
    FvImage without_list;
    EXPECT_THROW(LoadTagged(without_list, record), FileException);

    // Scopes nest: the innermost list is used, leaving a scope restores the previous list, and
    // leaving the last restores null.
    CTempFileList outer_list(&files.work_folder), inner_list(&files.work_folder);
    {
        CSerializeContextScope outer(&outer_list);
        {
            CSerializeContextScope inner(&inner_list);
            FvImage read;
            LoadTagged(read, record);
            // Exactly one work file is made, in the inner list, and it is the one the picture
            // names.
            ASSERT_EQ(inner_list.GetFiles().size(), 1u);
            EXPECT_EQ(read.EmbedFile, inner_list.GetFiles().front());
            EXPECT_EQ(testsupport::read_file(read.EmbedFile), files.bytes);
        }
        EXPECT_EQ(g_SerializeContext.TempFileList, &outer_list);
    }
    EXPECT_EQ(g_SerializeContext.TempFileList, nullptr);
    // The outer list was never used while the inner scope was active.
    EXPECT_TRUE(outer_list.GetFiles().empty());
}

// A record whose stated data size runs past the end of its chunk must fail before any work file is
// made.
TEST(EmbeddedPicture, StatedSizeBeyondTheRecordIsRefusedBeforeAnyWorkFile) {
    PictureFiles files;
    FvImage image;
    image.FileName = files.picture;
    image.SetEmbedData(true);
    std::string record = StoreTagged(image);
    const std::string size_field = Bytes().U32(5000).str();
    // Searching for the length together with the first 16 picture bytes finds the real size field,
    // not some other 5000 in the record.
    const auto at = record.find(size_field + files.bytes.substr(0, 16));
    ASSERT_NE(at, std::string::npos);
    // Only the 4 size bytes are replaced, so the record keeps its length and the chunk length
    // still matches.
    record.replace(at, 4, Bytes().U32(0x7FFFFFF0).str());

    // A list is in context, so a work file made before the size check would show up in it.
    CSerializeContextScope context(&files.list);
    platform::archive::MemoryFile file(record);
    CArchive ar(file, CArchive::Mode::load);
    // The tag is read and checked here, so the failure comes from the picture's body and not from
    // its tag.
    ASSERT_TRUE(FvObjectBase::ReadAndCheckTag(ar, kTagFvImage));
    FvImage read;
    // The chunk's own length is right; the size inside it is not.
    EXPECT_THROW(read.SerializeTagged(ar), ArchiveException);
    EXPECT_TRUE(files.list.GetFiles().empty());
}

TEST(EmbeddedPicture, CopyHasItsOwnWorkFile) {
    PictureFiles files;
    FvImageField source;
    FillPicture(source);
    source.FieldNumber = 4;
    source.URL = "ftp://example.invalid/a.bmp";
    source.Expire = 123456789;
    source.FileName = files.picture;
    source.Embed = 1;
    source.DocumentFlag = 1;
    source.SetTempFileList(&files.list);
    StoreTagged(source);  // makes the work file
    ASSERT_FALSE(source.EmbedFile.empty());

    // The clone gets its own work file holding the same bytes, so the list grows to two entries.
    // It keeps the number, URL, size, resolution, direction, name and list, but Expire and
    // DocumentFlag read 0.
    auto clone = source.Clone();
    const auto& copy = dynamic_cast<const FvImageField&>(*clone);
    EXPECT_NE(copy.EmbedFile, source.EmbedFile);
    EXPECT_EQ(testsupport::read_file(copy.EmbedFile), files.bytes);
    EXPECT_EQ(files.list.GetFiles().size(), 2u);
    EXPECT_EQ(copy.FieldNumber, 4);
    EXPECT_EQ(copy.URL, source.URL);
    EXPECT_EQ(copy.Expire, 0);
    EXPECT_EQ(copy.DocumentFlag, 0);
    EXPECT_EQ(copy.DataSize, 5000u);
    EXPECT_EQ(copy.ImageDpi, 300);
    EXPECT_EQ(copy.Direction, kDirectionUpsideDown);
    EXPECT_EQ(copy.Name, "社章");
    EXPECT_EQ(copy.TempFileList, &files.list);

    // Without a list there is nowhere to put the copy.
    FvImage orphan;
    // Setting only EmbedFile is enough to make Clone try to copy it.
    orphan.EmbedFile = source.EmbedFile;
    EXPECT_THROW(orphan.Clone(), FileException);
}

// Gives the change codes in the order the records were added, so tests can count codes or compare
// the whole sequence.
std::vector<std::uint16_t> Codes(const CChangeDataList& list) {
    std::vector<std::uint16_t> codes;
    for (const auto& record : list.Records()) codes.push_back(record->code);
    return codes;
}

// From the table: a new file always resets the type, drops the decoded bitmap and records code 62
// once. EmbedFile is dropped, with code 70 recorded, when an embedded picture gets a new file or
// embedding is switched off. For example, switching embed from 1 to 0 clears EmbedFile and records
// 70 but keeps kImagePng.
TEST(PictureChanges, FileAndEmbedChangesResetWhatDependsOnThem) {
    struct Case {
        const char* what;
        std::int32_t embed_before;
        bool change_file;
        std::int32_t embed_after;  // -1: code 60 not in the changes
        bool embed_file_kept;
        bool type_reset;
    };
    const Case cases[] = {
        {"new file, embedded", 1, true, -1, false, true},
        {"new file, not embedded", 0, true, -1, true, true},
        {"embedding switched off", 1, false, 0, false, false},
        {"embedding switched on", 0, false, 1, true, false},
        {"same value for embed", 1, false, 1, true, false},
        {"new file while embedding switches on", 0, true, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FvImage image;
        image.FileName = "a.png";
        image.Embed = c.embed_before;
        // EmbedFile is only a name here; the test checks whether the field is kept, not any file
        // on disk.
        image.EmbedFile = "/tmp/~FEwork.TMP";
        image.BitmapType = kImagePng;
        // A non-null bitmap, so a reset shows up as null.
        image.Decoded.Bitmap = std::make_shared<const platform::picture::Dib>();
        CPropertyMap changes;
        if (c.change_file) changes.SetValue(FvImage::kPropCodeFileName, std::string("b.jpg"));
        if (c.embed_after >= 0) changes.SetValue(FvImage::kPropCodeEmbed, c.embed_after);
        CChangeDataList records;
        image.ApplyChanges(changes, &records);
        EXPECT_EQ(image.EmbedFile, c.embed_file_kept ? "/tmp/~FEwork.TMP" : "");
        EXPECT_EQ(image.BitmapType, c.type_reset ? -1 : kImagePng);
        EXPECT_EQ(image.Decoded.Bitmap == nullptr, c.type_reset);
        const auto codes = Codes(records);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 70), c.embed_file_kept ? 0 : 1);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 62), c.type_reset ? 1 : 0);
    }
}

// For each direction 1 to 4, a 300000 square box over 400×100 pixels is refitted to 4:1 once
// KeepRatio is set. The first change record carries the KeepRatio code.
TEST(PictureChanges, KeepRatioRefitsAFixedPictureToItsPixels) {
    for (std::int32_t direction : {1, 2, 3, 4}) {
        SCOPED_TRACE(direction);
        FvImage image;
        image.StartX = 1000000;
        image.StartY = 1000000;
        image.Width = 300000;
        image.Height = 300000;
        image.Direction = direction;
        image.BitmapWidth = 400;
        image.BitmapHeight = 100;
        CChangeDataList records;
        image.ApplyChanges(CPropertyMap(FvImage::kPropCodeKeepRatio, std::int32_t{1}), &records);
        // Width and Height are the unturned box: always 4:1 like the pixels.
        EXPECT_NEAR(static_cast<double>(image.Width) / image.Height, 4.0, 0.001);
        // The extents that changed are recorded under 13 and 14.
        ASSERT_GE(records.GetCount(), 2u);
        // Records from index 1 on are the extents; index 0 is checked after the loop.
        for (std::size_t i = 1; i < records.GetCount(); ++i) {
            const CChangeData& r = records.GetAt(i);
            ASSERT_TRUE(r.code == 13 || r.code == 14) << r.code;
            EXPECT_EQ(std::get<std::int32_t>(r.value), 300000) << "an undo list keeps the old extent";
        }
        EXPECT_EQ(records.GetAt(0).code, FvImage::kPropCodeKeepRatio);
    }
    // A picture field keeps its box.
    FvImageField field;
    field.Width = field.Height = 300000;
    field.BitmapWidth = 400;
    field.BitmapHeight = 100;
    field.ApplyChanges(CPropertyMap(FvImage::kPropCodeKeepRatio, std::int32_t{1}), nullptr);
    EXPECT_EQ(field.Width, 300000);
    EXPECT_EQ(field.Height, 300000);
}

// Turning to direction 2 while keeping the anchor moves StartX to the old Height, 20000. The
// turned box, lying left of StartX, still starts at (0, 0) with its extents exchanged. Codes 93
// and then 4 are recorded, in that order.
TEST(PictureChanges, TurnKeepsTheTopLeftCorner) {
    FvImage image;
    image.Width = 100000;
    image.Height = 20000;
    CChangeDataList records;
    image.ApplyChanges(CPropertyMap(FvImage::kPropCodeTurnKeepingAnchor, std::int32_t{2}), &records);
    EXPECT_EQ(image.Direction, 2);
    EXPECT_EQ(image.StartX, 20000);
    EXPECT_EQ(image.StartY, 0);
    EXPECT_EQ(image.GetRect(false), (Rect{0, 0, 20000, 100000}));
    EXPECT_EQ(Codes(records), (std::vector<std::uint16_t>{93, 4}));
}

TEST(PictureGeometry, DirectedBoxAndFrame) {
    FvImage image;
    image.StartX = 100000;
    image.StartY = 50000;
    image.Width = 60000;
    image.Height = 20000;
    image.Direction = kDirectionQuarter;
    // Turned a quarter: the box lies left of X, its extents exchanged.
    EXPECT_EQ(image.GetRect(false), (Rect{80000, 50000, 100000, 110000}));
    EXPECT_EQ(image.GetRect(true), image.GetRect(false)) << "no frame, no widening";
    image.Frame = 1;
    // No LineWidth is set, so the framed box widens by (15000 + 3) / 2 = 7501 on each side.
    const std::int32_t d = (15000 + 3) / 2;
    EXPECT_EQ(image.GetRect(true), (Rect{80000 - d, 50000 - d, 100000 + d, 110000 + d}));
    EXPECT_EQ(image.GetUpdateRect(true), image.GetRect(true));

    // SetRect inverts GetRect for the quarter turn: StartX becomes the right edge 30000, Width the
    // rectangle's height 70000, and Height its width 30000.
    image.SetRect({0, 0, 30000, 70000});
    EXPECT_EQ(image.StartX, 30000);
    EXPECT_EQ(image.Width, 70000);
    EXPECT_EQ(image.Height, 30000);
}

// Property codes 0 to 1099 are probed. The field offers the picture's 18 codes plus 69, 70, 122,
// 200 and 201.
TEST(PictureProperties, OfferedAnsweredAndLegacy) {
    FvImage image;
    FvImageField field;
    auto offered = [](const FvObject& o) {
        std::vector<std::uint16_t> codes;
        for (std::uint16_t c = 0; c < 1100; ++c)
            if (o.HasProperty(c)) codes.push_back(c);
        return codes;
    };
    const std::vector<std::uint16_t> picture{2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 31, 61, 66, 67, 215, 216, 1000};
    EXPECT_EQ(offered(image), picture);
    EXPECT_EQ(offered(field), (std::vector<std::uint16_t>{2,  3,  4,  5,  6,  9,   10,  11,  12,  13,  14,  31,
                                                          61, 66, 67, 69, 70, 122, 200, 201, 215, 216, 1000}));

    // GetPropertyPtr answers codes beyond what HasProperty offers. The picture answers 60 and 69,
    // though neither is in its list, while the field does not answer 60. Code 122 is answered only
    // by the field, with its FieldNumber.
    const void* value = nullptr;
    int type = 0;
    image.ImageDpi = 720;
    ASSERT_TRUE(image.GetPropertyPtr(216, value, type));
    EXPECT_EQ(type, kPropLong);
    EXPECT_EQ(*static_cast<const std::int32_t*>(value), 720);
    ASSERT_TRUE(image.GetPropertyPtr(10, value, type));
    EXPECT_EQ(type, kPropShort);
    ASSERT_TRUE(image.GetPropertyPtr(69, value, type));
    EXPECT_EQ(type, kPropString);
    EXPECT_TRUE(image.GetPropertyPtr(60, value, type));
    EXPECT_FALSE(field.GetPropertyPtr(60, value, type));
    EXPECT_FALSE(image.GetPropertyPtr(122, value, type));
    field.FieldNumber = 3;
    ASSERT_TRUE(field.GetPropertyPtr(122, value, type));
    EXPECT_EQ(*static_cast<const std::int32_t*>(value), 3);
    EXPECT_TRUE(field.GetPropertyPtr(200, value, type));
    EXPECT_EQ(type, kPropString);

    EXPECT_EQ(image.GetObjectType(), kObjectTypeImage);
    EXPECT_EQ(field.GetObjectType(), kObjectTypeImageField);
    EXPECT_EQ(image.GetFieldNumber(), -1);
    EXPECT_EQ(field.GetFieldNumber(), 3);
    EXPECT_FALSE(image.IsField());
    EXPECT_TRUE(field.IsField());
    // Switching embedding on for a field leaves its document flag at 0.
    field.SetEmbedData(true);
    EXPECT_EQ(field.DocumentFlag, 0);

    struct Legacy {
        std::int32_t bitmap_type;
        const char* file;
        int answer;
    };
    // In legacy mode a picture answers 1 for JPEG, WMF, type 7, PNG and an untyped file named
    // exactly "ScanData"; the lowercase name gives 0. BMP, TIFF and EMF give 0. Current mode
    // answers 0 in every case here, and so does a field in legacy mode.
    for (const Legacy& l :
         {Legacy{kImageBmp, "a.bmp", 0}, Legacy{kImageTiff, "a.tif", 0}, Legacy{kImageJpeg, "a.jpg", 1},
          Legacy{kImageEmf, "a.emf", 0}, Legacy{kImageWmf, "a.wmf", 1}, Legacy{7, "a", 1},
          Legacy{kImagePng, "a.png", 1}, Legacy{-1, "ScanData", 1}, Legacy{-1, "scandata", 0}}) {
        SCOPED_TRACE(l.file);
        FvImage p;
        p.BitmapType = l.bitmap_type;
        p.FileName = l.file;
        EXPECT_EQ(p.PrepareForLegacyFormat(kSaveModeLegacy), l.answer);
        EXPECT_EQ(p.PrepareForLegacyFormat(kSaveModeCurrent), 0);
        FvImageField f;
        f.BitmapType = l.bitmap_type;
        f.FileName = l.file;
        EXPECT_EQ(f.PrepareForLegacyFormat(kSaveModeLegacy), 0);
    }
}

}  // namespace
}  // namespace fv
