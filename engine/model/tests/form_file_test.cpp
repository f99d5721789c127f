// Form files end to end through CFvDrawDoc: compound files read back by an
// independent reader (python3-olefile), flat files that load like their
// compound twins, the storages of OLE objects kept, embedded pictures
// placed in the document's temporary files, and every way a file can fail
// to be a form.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/form_file.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_ole.h"
#include "engine/model/symbols/fv_qr.h"
#include "form_test_support.h"
#include "platform/archive/memory_file.h"
#include "platform/clock/clock.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using platform::archive::CompoundEntry;
using testing::Bytes;

// Registers the model classes and fixes the clock to one moment, so results do not depend on the
// real time. TearDown clears the fixed time. Each test writes into its own temporary directory.
class FormFileDocument : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterModelClasses();
        platform::clock::set_now(platform::clock::DateTime{2025, 5, 6, 7, 8, 9});
    }
    void TearDown() override { platform::clock::set_now(std::nullopt); }

    // The sample form with a QR symbol and an OLE object added.
    static std::unique_ptr<FvFedObject> SampleForm() {
        // Built with legacy_only false so the extended object fields are filled in as well.
        auto form = testing::MakeSampleForm(false);
        auto qr = std::make_unique<FvQR>();
        qr->Name = "QR";
        // The QR payload is non-ASCII text, so multibyte data has to survive the save.
        qr->Data = CByteBuffer(std::string_view("伝票"));
        form->Layers[0]->AppendObject(std::move(qr));
        auto ole = std::make_unique<FvOle>();
        auto item = std::make_unique<FvOleItem>();
        item->RecordData = "item record";
        ole->SetItem(std::move(item));
        form->Layers[0]->AppendObject(std::move(ole));
        // Rebuilt after the two appends so lookups by sequence number also cover the QR and OLE
        // objects.
        form->RebuildObjectMap(true);
        return form;
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    testsupport::TempDir dir_;
    testsupport::ScopedRegistry registry_;
};

// The stream names of a compound file and the bytes of one stream, as
// python3-olefile reads them.
std::string OleListing(const std::string& path, const std::string& stream) {
    // Prints every stream and storage path in sorted order, one per line, with control characters
    // escaped so that a name like "\x01Ole" appears as readable text. It then writes the named
    // stream's bytes as hex with no trailing newline.
    const std::string script = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
for entry in sorted(ole.listdir(streams=True, storages=True)):
    print('/'.join(e.encode('unicode_escape').decode() for e in entry))
sys.stdout.write(ole.openstream(sys.argv[2]).read().hex())
)";
    return testsupport::run_python(script, {path, stream}).out;
}

// Two lower-case hex digits per byte, high nibble first, in the same form as Python's bytes.hex,
// so the two can be compared directly. For example, byte 0xA5 gives "a5".
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST_F(FormFileDocument, CompoundFileHoldsTheArchiveInItsContentsStream) {
    CFvDrawDoc doc;
    doc.OnNewDocument();
    doc.SetRoot(SampleForm());
    const std::string contents = doc.SaveContents();
    doc.OnSaveDocument(Path("form.FVF"));
    EXPECT_FALSE(doc.IsModified());

    // The listing shows only "Contents", so the saved file holds exactly one stream, and its bytes
    // equal SaveContents.
    EXPECT_EQ(OleListing(Path("form.FVF"), "Contents"), "Contents\n" + Hex(contents));
    // The archive starts with the root's class record and chunk.
    EXPECT_EQ(contents.substr(0, 21), Bytes().NewClass("FvFedObject", 20).U32(kTagFvFedObject).str());

    CFvDrawDoc read;
    // The second argument becomes the document's path name, as GetPathName shows, whatever file
    // was actually read.
    ASSERT_TRUE(read.OnOpenDocument(Path("form.FVF"), "/forms/form.FVF"));
    ASSERT_NE(read.GetRoot(), nullptr);
    EXPECT_FALSE(read.WasFlatFile());
    EXPECT_EQ(read.GetPathName(), "/forms/form.FVF");
    EXPECT_FALSE(read.IsModified());
    EXPECT_EQ(read.SaveContents(), contents);
}

// SaveFlatFile writes the bare archive, as the byte comparison shows. The flat file and the
// compound file must open to equal forms and serialise to the same bytes.
TEST_F(FormFileDocument, FlatFileLoadsLikeItsCompoundTwin) {
    CFvDrawDoc doc;
    doc.OnNewDocument();
    doc.SetRoot(SampleForm());
    doc.OnSaveDocument(Path("twin.FVF"));
    doc.SaveFlatFile(Path("flat.FVF"));
    EXPECT_EQ(testsupport::read_file(Path("flat.FVF")), doc.SaveContents());

    CFvDrawDoc compound, flat;
    ASSERT_TRUE(compound.OnOpenDocument(Path("twin.FVF"), Path("twin.FVF")));
    ASSERT_TRUE(flat.OnOpenDocument(Path("flat.FVF"), Path("flat.FVF")));
    EXPECT_TRUE(flat.WasFlatFile());
    ASSERT_NE(flat.GetRoot(), nullptr);
    testing::ExpectSameForm(*compound.GetRoot(), *flat.GetRoot());
    EXPECT_EQ(flat.SaveContents(), compound.SaveContents());
    EXPECT_EQ(testsupport::read_file(Path("flat.FVF")), compound.SaveContents()) << "the flat file is left as it was";
}

// An extra storage with its own class id and two streams, one of them 5000 bytes long, is added to
// the document's storage tree. Opening and saving again must keep its names, class id and bytes.
TEST_F(FormFileDocument, StoragesBesideTheFormAreKeptAndWrittenBack) {
    CFvDrawDoc doc;
    doc.OnNewDocument();
    doc.SetRoot(SampleForm());
    CompoundEntry embedding{"Embedding 1", true, {}, {}, {}};
    // Only the first class-id byte is set, which olefile prints as the 0000000C group checked
    // below.
    embedding.class_id[0] = 0x0C;
    embedding.children.push_back(CompoundEntry{"\x01Ole", false, {}, std::string("\x01\x00\x00\x02", 4), {}});
    embedding.children.push_back(CompoundEntry{"CONTENTS", false, {}, std::string(5000, 'e'), {}});
    doc.GetStorage().children.push_back(embedding);
    doc.OnSaveDocument(Path("ole.FVF"));

    CFvDrawDoc read;
    ASSERT_TRUE(read.OnOpenDocument(Path("ole.FVF"), Path("ole.FVF")));
    read.OnSaveDocument(Path("again.FVF"));
    const std::string listing = OleListing(Path("again.FVF"), "Embedding 1/\x01Ole");
    // The escaped "\x01Ole" name and that stream's four bytes in hex come last, because the script
    // writes the requested stream after the listing.
    EXPECT_EQ(listing, "Contents\nEmbedding 1\nEmbedding 1/\\x01Ole\nEmbedding 1/CONTENTS\n01000002");
    EXPECT_EQ(
        testsupport::run_python("import sys, olefile; o = olefile.OleFileIO(sys.argv[1]); "
                                "print(o.getclsid('Embedding 1'), len(o.openstream('Embedding 1/CONTENTS').read()))",
                                {Path("again.FVF")})
            .out,
        "0000000C-0000-0000-0000-000000000000 5000\n");
}

// A compound file whose only stream is spelled "CONTENTS" still yields the form.
TEST_F(FormFileDocument, AnUpperCaseContentsStreamIsTheFormToo) {
    CFvDrawDoc doc;
    doc.OnNewDocument();
    doc.SetRoot(SampleForm());
    CompoundEntry tree;
    tree.is_storage = true;
    tree.children.push_back(CompoundEntry{"CONTENTS", false, {}, doc.SaveContents(), {}});
    testsupport::write_file(Path("upper.FVF"), platform::archive::write_compound_file(tree));
    CFvDrawDoc read;
    ASSERT_TRUE(read.OnOpenDocument(Path("upper.FVF"), Path("upper.FVF")));
    EXPECT_NE(read.GetRoot(), nullptr);
}

// Each malformed input must fail both from a file and from memory, and it must leave no root
// behind.
TEST_F(FormFileDocument, FilesThatAreNoFormOpenAsFalse) {
    CFvDrawDoc doc;
    doc.OnNewDocument();
    doc.SetRoot(SampleForm());
    const std::string contents = doc.SaveContents();

    std::string foreign = contents;
    // Overwrites seven bytes of the signature text and keeps the length the same, so only the
    // signature differs.
    foreign.replace(foreign.find("Folivra Ver8"), 7, "Fallows");
    FvLayer layer;
    std::string layer_record;
    {
        platform::archive::MemoryFile file;
        CArchive ar(file, CArchive::Mode::store);
        ar.write_object(&layer);
        ar.close();
        layer_record = std::string(file.view());
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"foreign signature", foreign},
        {"truncated", contents.substr(0, contents.size() / 2)},
        {"another root class", layer_record},
        {"compound signature only", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0')},
        {"text", "not a form at all"},
        // Forty directory entries claiming the sectors of "Contents".
        {"streams sharing sectors",
         testsupport::run({"/usr/bin/python3",
                           std::string(ORVANE_SOURCE_DIR) + "/platform/archive/tests/data/make_shared_sector_file.py",
                           "65536", "40"})
             .out},
    };
    for (const Case& c : cases) {
        testsupport::write_file(Path("bad.FVF"), c.bytes);
        CFvDrawDoc read;
        EXPECT_FALSE(read.OnOpenDocument(Path("bad.FVF"), Path("bad.FVF"))) << c.name;
        EXPECT_EQ(read.GetRoot(), nullptr) << c.name;
        EXPECT_FALSE(read.OnOpenMemory(c.bytes, "bad")) << c.name;
    }
    CFvDrawDoc read;
    EXPECT_FALSE(read.OnOpenDocument(Path("missing.FVF"), Path("missing.FVF")));
    // A directory path returns false rather than raising; only the empty path below raises.
    EXPECT_FALSE(read.OnOpenDocument(dir_.path().string(), "folder"));
    CFvDrawDoc no_path;
    EXPECT_ANY_THROW(no_path.OnOpenDocument("", "")) << "without a path a failure is raised";
}

TEST_F(FormFileDocument, ReadOnlyFilesOpen) {
    CFvDrawDoc doc;
    doc.OnNewDocument();
    doc.SetRoot(SampleForm());
    doc.OnSaveDocument(Path("ro.FVF"));
    // Makes the file read-only for everyone, so opening must succeed with read access alone.
    ASSERT_EQ(::chmod(Path("ro.FVF").c_str(), 0444), 0);
    CFvDrawDoc read;
    EXPECT_TRUE(read.OnOpenDocument(Path("ro.FVF"), Path("ro.FVF")));
    EXPECT_NE(read.GetRoot(), nullptr);
}

// A compound file with an empty "Contents" stream, or with none, still opens successfully but
// yields no root.
TEST_F(FormFileDocument, EmptyOrMissingContentsReadsNothing) {
    for (const bool with_empty_stream : {true, false}) {
        CompoundEntry tree;
        tree.is_storage = true;
        if (with_empty_stream) tree.children.push_back(CompoundEntry{"Contents", false, {}, {}, {}});
        tree.children.push_back(CompoundEntry{"Other", false, {}, "x", {}});
        testsupport::write_file(Path("empty.FVF"), platform::archive::write_compound_file(tree));
        CFvDrawDoc read;
        EXPECT_TRUE(read.OnOpenDocument(Path("empty.FVF"), Path("empty.FVF"))) << with_empty_stream;
        EXPECT_EQ(read.GetRoot(), nullptr) << with_empty_stream;
    }
}

// The picture is stored with its bytes embedded. On load with a temporary file list attached,
// those bytes land in a new file in the work directory, and that file is both recorded in the list
// and set as EmbedFile.
TEST_F(FormFileDocument, EmbeddedPicturesLandInTheDocumentsTemporaryFiles) {
    auto form = SampleForm();
    auto image = std::make_unique<FvImage>();
    image->Name = "Logo";
    testsupport::write_file(Path("logo.png"), "picture bytes");
    image->FileName = Path("logo.png");
    image->DocumentFlag = 1;  // embed the file's bytes when stored
    form->Layers[0]->AppendObject(std::move(image));
    CFvDrawDoc doc;
    doc.OnNewDocument();
    doc.SetRoot(std::move(form));
    doc.OnSaveDocument(Path("picture.FVF"));
    // Removing the source means the bytes read back below can only come from the form file.
    std::filesystem::remove(Path("logo.png"));

    const std::string work = Path("work");
    std::filesystem::create_directory(work);
    CTempFileList temp_files(&work);
    CFvDrawDoc read;
    // Attached before opening, so the load has a list in which to record the files it extracts.
    read.SetTempFileList(&temp_files);
    ASSERT_TRUE(read.OnOpenDocument(Path("picture.FVF"), Path("picture.FVF")));
    const auto& objects = read.GetRoot()->Layers[0]->Objects;
    const auto* picture = dynamic_cast<const FvImage*>(objects.back().get());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(temp_files.GetFiles().size(), 1u);
    EXPECT_EQ(picture->EmbedFile, temp_files.GetFiles().front());
    EXPECT_EQ(std::filesystem::path(picture->EmbedFile).parent_path(), std::filesystem::path(work));
    EXPECT_EQ(testsupport::read_file(picture->EmbedFile), "picture bytes");
    // Deletes the extracted file so nothing is left behind in the work directory.
    temp_files.DeleteAll();
}

// RefreshAutomaticLinks returns true both without a root and with one. The document can still be
// marked modified afterwards.
TEST_F(FormFileDocument, RefreshingLinksLeavesItemsAlone) {
    CFvDrawDoc doc;
    EXPECT_TRUE(doc.RefreshAutomaticLinks()) << "no root";
    doc.OnNewDocument();
    doc.SetRoot(SampleForm());
    EXPECT_TRUE(doc.RefreshAutomaticLinks());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace fv
