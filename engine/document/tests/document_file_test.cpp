// Output documents written and read back whole: the job of two forms and
// three pages in every combination of compression, header kind and
// password; the layout of what is written; and damaged files.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "engine/document/codec/huffman_codec.h"
#include "engine/document/crypto/encrypted_file.h"
#include "engine/document/file/document_conversion.h"
#include "engine/document/file/document_file.h"
#include "engine/document/tests/document_job.h"
#include "engine/document/tests/document_test_support.h"
#include "engine/model/core/temp_file_list.h"
#include "engine/model/tests/form_test_support.h"
#include "platform/archive/disk_file.h"
#include "platform/archive/memory_file.h"
#include "platform/clock/clock.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

using testing::AppExceptionOf;
using testing::Hex;

// Pins the clock to one moment and puts a small PNG file in a temporary folder. Documents are
// written and read in that same folder, and the CTempFileList is pointed at it so temporary files
// land beside them.
class DocumentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::clock::set_now(platform::clock::DateTime{2025, 4, 5, 6, 7, 8});
        // The 24 bytes are the 8-byte PNG signature followed by 16 bytes of text, so the length is
        // passed explicitly.
        testsupport::write_file(dir / "picture.png", std::string("\x89PNG\r\n\x1A\nembedded picture", 24));
    }
    // Clears the pinned time so that later code reads the clock normally again.
    void TearDown() override { platform::clock::set_now(std::nullopt); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // Writes the job into a new document with these settings.
    testing::DocumentJob WriteJob(const std::string& path, bool compress, std::int32_t kind,
                                  const std::string& password) {
        CDocumentFile document;
        document.SetTempFileList(&temp_files);
        document.SetHeaderKind(kind);
        document.SetCompress(compress);
        // A password also turns on the print-not-permitted flag, which the round-trip checks read
        // back through Unlock.
        if (!password.empty()) {
            document.SetEncrypt(true);
            document.SetPassword(password);
            document.SetPrintNotPermitted(true);
        }
        // Create reports success with 1.
        EXPECT_EQ(document.Create(path), 1);
        // The title and the customer are set after Create and before any page is written, and they
        // are compared after reopening.
        document.Header().Title = "納品書";
        // The user header is cast to the spool-manager type only when that header kind was chosen.
        if (kind == kDocumentHeaderSpoolManager)
            static_cast<CSpoolDocUserHeader&>(*document.Header().UserHeader).Customer = "山田花店";
        testing::DocumentJob job = testing::WriteDocumentJob(document, temp_files, Path("picture.png"));
        // The job description is returned so the reader side can compare every page against it.
        document.Close();
        return job;
    }

    // The plain document inside a container.
    std::string Unlock(const std::string& path, const std::string& password, std::uint32_t& flags) {
        platform::archive::DiskFile container(path, platform::archive::DiskFile::Mode::read);
        CEncryptedFile file(container, CEncryptedFile::Mode::reading);
        EXPECT_TRUE(file.IsContainer());
        // A wrong password must be refused before the right one is accepted.
        EXPECT_FALSE(file.CheckPassword(password + "x"));
        EXPECT_TRUE(file.CheckPassword(password));
        const std::string plain = path + ".plain";
        // The decrypted document goes to a sibling file ending in .plain, which is then opened
        // like an unencrypted one.
        platform::archive::DiskFile target(plain, platform::archive::DiskFile::Mode::create);
        EXPECT_EQ(file.Read(target), CEncryptedFile::kDone);
        // The flags are read only after Read has reported kDone.
        flags = file.GetFlags();
        return plain;
    }

    testsupport::TempDir dir{"document"};
    // folder is declared between dir and temp_files because members are initialised in declaration
    // order and temp_files is given folder's address.
    std::string folder = dir.path().string();
    CTempFileList temp_files{&folder};
};

// Every combination is written, reopened, its pages read back and applied
// to copies of their forms with every value in place.
TEST_F(DocumentFileTest, JobOfTwoFormsAndThreePagesInEveryForm) {
    // The three nested loops give 2 × 2 × 2 = 8 combinations.
    for (const bool compress : {false, true}) {
        for (const std::int32_t kind : {kDocumentHeaderNormal, kDocumentHeaderSpoolManager}) {
            for (const std::string password : {"", "Flower-2024"}) {
                const std::string where = std::string(compress ? "compressed" : "plain") +
                                          (kind ? ", spool manager" : ", normal") +
                                          (password.empty() ? "" : ", with password");
                // The same path is reused, so each combination overwrites the previous file.
                const std::string path = Path("job.cid");
                const testing::DocumentJob job = WriteJob(path, compress, kind, password);
                std::string plain = path;
                if (!password.empty()) {
                    std::uint32_t flags = 0;
                    plain = Unlock(path, password, flags);
                    EXPECT_EQ(flags, CEncryptedFile::kPrintNotPermitted) << where;
                }
                const std::string bytes = testsupport::read_file(plain);
                // The first four bytes are the header kind's magic, kMagicSpoolDocument or
                // kMagicDocument, in file order.
                EXPECT_EQ(bytes.substr(0, 4), kind ? Hex({0x73, 0x70, 0x6C, 0x1A}) : Hex({0x1A, 0x64, 0x72, 0x63}))
                    << where;

                CDocumentFile document;
                document.SetTempFileList(&temp_files);
                document.SetHeaderKind(kind);
                // The reader is told the header kind before Open, because a reader of the other
                // kind refuses the file.
                ASSERT_EQ(document.Open(plain), 1) << where;
                EXPECT_FALSE(document.IsInterchange()) << where;
                EXPECT_EQ(document.Header().Compressed, compress ? 1u : 0u) << where;
                EXPECT_EQ(document.Header().Title, "納品書") << where;
                // A zero position means no glyph map was written.
                EXPECT_EQ(document.Header().GlyphMapPosition, 0u) << where;
                if (kind) {
                    EXPECT_EQ(static_cast<CSpoolDocUserHeader&>(*document.Header().UserHeader).Customer, "山田花店");
                }
                testing::ExpectDocumentJob(document, job, temp_files, where);
                EXPECT_EQ(document.Close(), 0);
            }
        }
    }
}

// A native document becomes an interchange stream, which opens through the
// fallback and carries the same pages; that becomes a native file again.
TEST_F(DocumentFileTest, InterchangeStreamCarriesTheSamePagesBothWays) {
    for (const bool compress : {false, true}) {
        const std::string where = compress ? "compressed" : "plain";
        // The native file is unencrypted, so it can be opened directly.
        const testing::DocumentJob job = WriteJob(Path("native.cid"), compress, kDocumentHeaderNormal, "");
        CDocumentFile native;
        native.SetTempFileList(&temp_files);
        ASSERT_EQ(native.Open(Path("native.cid")), 1);
        WriteInterchangeDocument(native, Path("exchanged.xcd"));
        // The interchange stream starts with a magic of its own, different from both native kinds.
        EXPECT_EQ(testsupport::read_file(Path("exchanged.xcd")).substr(0, 4), Hex({0x73, 0x72, 0x64, 0x1A}));

        CDocumentFile exchanged;
        exchanged.SetTempFileList(&temp_files);
        ASSERT_EQ(exchanged.Open(Path("exchanged.xcd")), 1) << where;
        // The native reader detects the interchange stream and opens it through its fallback;
        // IsInterchange reports that path.
        EXPECT_TRUE(exchanged.IsInterchange()) << where;
        EXPECT_EQ(exchanged.Header().Compressed, compress ? 1u : 0u) << where;
        testing::ExpectDocumentJob(exchanged, job, temp_files, where + ", interchange");

        // Converting back must reproduce a native document that reads the same pages.
        WriteNativeDocument(exchanged, Path("back.cid"));
        CDocumentFile back;
        back.SetTempFileList(&temp_files);
        ASSERT_EQ(back.Open(Path("back.cid")), 1) << where;
        EXPECT_FALSE(back.IsInterchange()) << where;
        testing::ExpectDocumentJob(back, job, temp_files, where + ", native again");
    }
}

TEST_F(DocumentFileTest, EmptyDocumentLayout) {
    CDocumentFile document;
    document.SetTempFileList(&temp_files);
    ASSERT_EQ(document.Create(Path("empty.cid")), 1);
    // A second Create while a file is open is refused with 0, not with an exception.
    EXPECT_EQ(document.Create(Path("other.cid")), 0);
    // Writing the empty font table and character map completes the record sequence; the font table
    // adds only its 4-byte count.
    document.WriteFontTable({});
    document.WriteExtCharMap();
    document.Close();
    const std::string bytes = testsupport::read_file(Path("empty.cid"));
    // header 72 (its size field 68), page settings 64, form index 16, page
    // index 16, font count 4
    ASSERT_EQ(bytes.size(), 72u + 64 + 16 + 16 + 4);
    // The 16-byte page index begins with kMagicPageIndex's bytes, then the little-endian words 2,
    // 0 and 28.
    EXPECT_EQ(bytes.substr(72 + 64 + 16, 16), Hex({0x1A, 0x69, 0x70, 0x63, 2, 0, 0, 0, 0, 0, 0, 0, 28, 0, 0, 0}));
    // form index position = header size 68 + page-settings size 98; page index 16 further
    EXPECT_EQ(bytes.substr(40, 8), Hex({166, 0, 0, 0, 182, 0, 0, 0}));
    EXPECT_EQ(bytes.substr(68, 4), Hex({0, 0, 0, 0}));  // no glyph map

    CDocumentFile reader;
    reader.SetTempFileList(&temp_files);
    ASSERT_EQ(reader.Open(Path("empty.cid")), 1);
    EXPECT_EQ(reader.GetPageCount(), 0);
    // A second Open while a file is open returns 0, and a successful Close also returns 0.
    EXPECT_EQ(reader.Open(Path("empty.cid")), 0);
    EXPECT_EQ(reader.Close(), 0);
    ASSERT_EQ(reader.Open(Path("empty.cid")), 1);  // the object opens another file after Close
    CDocumentPage page;
    // Page numbers start at 1, so even page 1 of an empty document is not found.
    EXPECT_EQ(AppExceptionOf([&] { reader.ReadPage(page, 1); }), kMsgPageNotFound);
}

TEST_F(DocumentFileTest, PageWithoutValuesIsAnEmptyDirectory) {
    CDocumentFile document;
    document.SetTempFileList(&temp_files);
    ASSERT_EQ(document.Create(Path("blank.cid")), 1);
    auto form = testing::MakeSampleForm(false);
    CDocumentPage page;
    // WriteForm returns the id that the page must carry to find its form.
    page.FormId = document.WriteForm(*form, false, nullptr);
    EXPECT_EQ(document.WritePage(page, false, form.get(), nullptr), 1);
    // The page index entry holds where the page's resource directory starts in the data stream.
    const std::int32_t position = document.PageIndex().Entries.at(0).Position;
    document.WriteFontTable({});
    document.EndDataArchive();
    // A page without values stores an empty resource directory: magic, version 2, form id 0, count
    // 0, and a size of 16 from GetSize() = 28 × 0 + 16, giving 20 bytes in all.
    EXPECT_EQ(document.DataStream().Bytes().substr(position, 20),
              Hex({0x1A, 0x72, 0x64, 0x63, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0}));
    document.Close();

    CDocumentFile reader;
    reader.SetTempFileList(&temp_files);
    ASSERT_EQ(reader.Open(Path("blank.cid")), 1);
    CDocumentPage back;
    reader.ReadPage(back, 1);
    // Applying no values must leave the read-back form equal to the one written.
    back.ApplyValues();
    testing::ExpectSameForm(*form, *back.PageForm);
}

// The data stream of a compressed document is one Huffman block whose
// length is the plain document's data stream.
TEST_F(DocumentFileTest, CompressedDataIsOneHuffmanBlock) {
    WriteJob(Path("plain.cid"), false, kDocumentHeaderNormal, "");
    WriteJob(Path("packed.cid"), true, kDocumentHeaderNormal, "");
    const std::string plain = testsupport::read_file(Path("plain.cid"));
    const std::string packed = testsupport::read_file(Path("packed.cid"));
    // both have the same records; the plain file's data starts after them
    CDocumentFile reader;
    reader.SetTempFileList(&temp_files);
    ASSERT_EQ(reader.Open(Path("plain.cid")), 1);
    // records is the byte count before the data stream. It is taken from the plain file, whose
    // data stream is stored unchanged.
    const std::size_t records = plain.size() - reader.DataStream().length();
    // The header, 78 bytes with this title, is skipped because it carries the Compressed flag;
    // every later record up to the data must match.
    EXPECT_EQ(packed.substr(0, records).substr(72 + 6), plain.substr(0, records).substr(72 + 6));
    std::string expanded;
    // The rest of the packed file must expand to exactly the plain data stream.
    ASSERT_EQ(CHuffmanCodec::Expand(expanded, packed.substr(records), false), CHuffmanCodec::kDone);
    EXPECT_EQ(expanded, plain.substr(records));
    EXPECT_LT(packed.size(), plain.size());
}

TEST_F(DocumentFileTest, PagesOfOneFormReadTheFormOnce) {
    const testing::DocumentJob job = WriteJob(Path("job.cid"), false, kDocumentHeaderNormal, "");
    CDocumentFile reader;
    reader.SetTempFileList(&temp_files);
    ASSERT_EQ(reader.Open(Path("job.cid")), 1);
    // Pages 1 and 3 share one form and page 2 uses the other, so the reads are ordered to hit the
    // cache and then to miss it.
    CDocumentPage first, third, second;
    reader.ReadPage(first, 1);
    const FvFedObject* cached = reader.GetCachedForm();
    reader.ReadPage(third, 3);
    // The same pointer shows that reading page 3 did not load the form again.
    EXPECT_EQ(reader.GetCachedForm(), cached);
    EXPECT_EQ(reader.GetCachedFormId(), first.FormId);
    reader.ReadPage(second, 2);
    // Reading page 2 replaces the cached form with its own.
    EXPECT_EQ(reader.GetCachedFormId(), second.FormId);
    EXPECT_NE(first.FormId, second.FormId);
}

TEST_F(DocumentFileTest, OtherKindsOfHeaderAreRefused) {
    WriteJob(Path("spool.sld"), false, kDocumentHeaderSpoolManager, "");
    WriteJob(Path("normal.cid"), false, kDocumentHeaderNormal, "");
    CDocumentFile as_normal;
    as_normal.SetTempFileList(&temp_files);
    // neither a native normal document nor an interchange stream
    EXPECT_EQ(AppExceptionOf([&] { as_normal.Open(Path("spool.sld")); }), kMsgUnexpectedFileFormat);
    // A refused Open leaves the object closed.
    EXPECT_FALSE(as_normal.IsOpen());
    CDocumentFile as_spool;
    as_spool.SetTempFileList(&temp_files);
    as_spool.SetHeaderKind(kDocumentHeaderSpoolManager);
    // A spool-kind reader refuses a normal document with a different message than a normal reader
    // gives for a spool file.
    EXPECT_EQ(AppExceptionOf([&] { as_spool.Open(Path("normal.cid")); }), kMsgIllegalFormat);
    // A file that does not exist is reported as an open failure, not as a format error.
    EXPECT_EQ(AppExceptionOf([&] { as_spool.Open(Path("missing.cid")); }), kMsgOpenDocumentFile);
    CDocumentFile unknown_kind;
    unknown_kind.SetHeaderKind(7);
    // Header kind 7 matches neither known kind, so Create refuses it by returning 0 instead of
    // throwing.
    EXPECT_EQ(unknown_kind.Create(Path("unknown.cid")), 0);
}

// A document that cannot be written completely is reported, not left
// behind as if it were finished.
TEST_F(DocumentFileTest, FailureToFinishIsReported) {
    CDocumentFile document;
    document.SetTempFileList(&temp_files);
    // /dev/full can be opened, but every write to it fails, so the failure surfaces only when
    // Close writes the document out.
    ASSERT_EQ(document.Create("/dev/full"), 1);
    auto form = testing::MakeSampleForm(false);
    CDocumentPage page;
    page.FormId = document.WriteForm(*form, false, nullptr);
    document.WritePage(page, false, form.get(), nullptr);
    EXPECT_EQ(AppExceptionOf([&] { document.Close(); }), kMsgCreateDocumentFile);
    // After the failed Close the object is closed, not left half open.
    EXPECT_FALSE(document.IsOpen());
}

TEST_F(DocumentFileTest, CreationFailuresAndAbort) {
    CDocumentFile document;
    document.SetTempFileList(&temp_files);
    EXPECT_EQ(AppExceptionOf([&] { document.Create(Path("no/such/folder/x.cid")); }), kMsgCreateDocumentFile);
    document.SetEncrypt(true);
    document.SetPassword("");
    // Encryption with an empty password is refused at Create, and no file is left behind.
    EXPECT_EQ(AppExceptionOf([&] { document.Create(Path("locked.cid")); }), kMsgCreateDocumentFile);
    EXPECT_FALSE(std::filesystem::exists(Path("locked.cid")));

    CDocumentFile aborted;
    aborted.SetTempFileList(&temp_files);
    aborted.SetEncrypt(true);
    aborted.SetPassword("pw");
    ASSERT_EQ(aborted.Create(Path("aborted.cid")), 1);
    // Abort removes the partly written file and closes the object.
    aborted.Abort();
    EXPECT_FALSE(std::filesystem::exists(Path("aborted.cid")));
    EXPECT_FALSE(aborted.IsOpen());
    temp_files.DeleteAll();
    // Once the temporary files are deleted, only the fixture's picture remains, so no document or
    // temporary file outlived these steps.
    EXPECT_TRUE(dir.listing() == std::vector<std::string>{"picture.png"});
}

// Headers of versions 1 and 2 have none of the later fields; a document
// whose header is older than version 2 has no font table.
TEST_F(DocumentFileTest, OlderHeadersAndTheFontTable) {
    WriteJob(Path("job.cid"), false, kDocumentHeaderNormal, "");
    const std::string bytes = testsupport::read_file(Path("job.cid"));
    // 72 header bytes plus the 6 bytes that this title occupies.
    const std::size_t header_length = 72 + 6;
    for (const std::uint32_t version : {1u, 2u}) {
        CDocFileHeader header;
        testing::Load(bytes, header);
        header.Version = version;
        // The size field is recomputed for the lowered version, and the header is written back in
        // front of the unchanged rest, so only the header differs.
        header.Size = header.GetSize();
        testsupport::write_file(Path("old.cid"), testing::Store(header) + bytes.substr(header_length));
        CDocumentFile reader;
        reader.SetTempFileList(&temp_files);
        ASSERT_EQ(reader.Open(Path("old.cid")), 1) << version;
        EXPECT_EQ(reader.Header().Title, "納品書") << version;
        reader.ReadFontTable();
        // A version 1 header gives no fonts, and version 2 gives the job's single font.
        EXPECT_EQ(reader.Fonts().size(), version < 2 ? 0u : 1u) << version;
        CDocumentPage page(&temp_files);
        reader.ReadPage(page, 1);
        // The first page of the job refers to form id 0.
        EXPECT_EQ(page.FormId, 0) << version;
    }
}

// Damaged documents raise the engine's error, never read out of bounds or
// take what a forged count asks for.
TEST_F(DocumentFileTest, DamagedDocumentsAreRefused) {
    WriteJob(Path("job.cid"), false, kDocumentHeaderNormal, "");
    WriteJob(Path("packed.cid"), true, kDocumentHeaderNormal, "");
    for (const char* name : {"job.cid", "packed.cid"}) {
        const std::string bytes = testsupport::read_file(Path(name));
        // Roughly 97 cut points are spread over each file, starting with an empty file. The step
        // is at least 1 so a tiny file cannot stall the loop.
        for (std::size_t cut = 0; cut < bytes.size(); cut += std::max<std::size_t>(1, bytes.size() / 97)) {
            testsupport::write_file(Path("cut.cid"), bytes.substr(0, cut));
            CDocumentFile reader;
            reader.SetTempFileList(&temp_files);
            try {
                // An Open that declines without throwing is skipped. Only CAppException and
                // CArchiveException are caught, so any other exception escapes the loop and fails
                // the test.
                if (reader.Open(Path("cut.cid")) != 1) continue;
                for (int number = 1; number <= reader.GetPageCount(); ++number) {
                    CDocumentPage page(&temp_files);
                    reader.ReadPage(page, number);
                }
            } catch (const CAppException&) {
            } catch (const CArchiveException&) {}
        }
    }
    // forged counts and positions
    const std::string bytes = testsupport::read_file(Path("job.cid"));
    CDocumentFile probe;
    probe.SetTempFileList(&temp_files);
    ASSERT_EQ(probe.Open(Path("job.cid")), 1);
    const std::size_t records = bytes.size() - probe.DataStream().length();
    probe.Close();
    struct Forgery {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        // The engine message id that Open must raise for this forgery.
        std::uint32_t message;
    } forgeries[] = {
        {"page count of the page index", records - 16 - 3 * 12 + 8, 0x0FFFFFFF, kMsgUnexpectedFileFormat},
        {"glyph map position", 68 + 6, 0x7FFFFFF0, kMsgBadDocumentData},  // after the title
        {"header size", 8, 0x7FFFFFF0, kMsgDocumentFormat},
    };
    for (const Forgery& f : forgeries) {
        std::string forged = bytes;
        // Writes the forged value little-endian, lowest byte first, over four bytes.
        for (int i = 0; i < 4; ++i) forged[f.at + i] = static_cast<char>(f.value >> (8 * i));
        testsupport::write_file(Path("forged.cid"), forged);
        CDocumentFile reader;
        reader.SetTempFileList(&temp_files);
        EXPECT_EQ(AppExceptionOf([&] { reader.Open(Path("forged.cid")); }), f.message) << f.what;
    }
    // a page whose directory lies beyond the data stream
    CDocumentFile reader;
    reader.SetTempFileList(&temp_files);
    ASSERT_EQ(reader.Open(Path("job.cid")), 1);
    // Patching the loaded page index makes ReadPage look for the directory far past the data
    // stream's end.
    reader.PageIndex().Entries[0].Position = 0x7FFFFFF0;
    CDocumentPage page(&temp_files);
    EXPECT_EQ(AppExceptionOf([&] { reader.ReadPage(page, 1); }), kMsgBadDocumentData);
    // Id 42 belongs to no form the job wrote, so the page's form cannot be found.
    reader.PageIndex().Entries[1].FormId = 42;
    EXPECT_EQ(AppExceptionOf([&] { reader.ReadPage(page, 2); }), kMsgFormNotFound);
}

}  // namespace
}  // namespace fv
