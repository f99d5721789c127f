// Compound files: a tree of storages and streams written and read back, and
// read by an independent reader (python3-olefile); damaged files refused.

#include "platform/archive/compound_file.h"

#include <gtest/gtest.h>

#include "platform/archive/file.h"
#include "testsupport/testsupport.h"

namespace pa = platform::archive;

namespace {

pa::CompoundEntry Stream(std::string name, std::string data) {
    return {std::move(name), false, {}, std::move(data), {}};
}

// A root with a small and a large stream (the small-block and the big-block
// areas), and a storage with a class id holding a stream and a storage.
pa::CompoundEntry SampleTree() {
    pa::CompoundEntry root;
    root.is_storage = true;
    root.children.push_back(Stream("Contents", "form bytes"));
    std::string large(70000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7);
    root.children.push_back(Stream("Large", large));
    pa::CompoundEntry embedding{"Embedding 1", true, {}, {}, {}};
    for (std::size_t i = 0; i < 16; ++i) embedding.class_id[i] = static_cast<std::uint8_t>(i + 1);
    embedding.children.push_back(Stream("\x01Ole", std::string("\x01\x00\x00\x02", 4)));
    embedding.children.push_back(pa::CompoundEntry{"Inner", true, {}, {}, {Stream("Empty", "")}});
    root.children.push_back(embedding);
    return root;
}

const pa::CompoundEntry& Child(const pa::CompoundEntry& e, const std::string& name) {
    const pa::CompoundEntry* found = e.find(name);
    if (found == nullptr) throw std::runtime_error("no " + name);
    return *found;
}

TEST(CompoundFile, TreeRoundTripsAndIsFoundWithoutRegardToCase) {
    const pa::CompoundEntry tree = SampleTree();
    const std::string bytes = pa::write_compound_file(tree);
    EXPECT_TRUE(pa::is_compound_file(bytes));
    const pa::CompoundEntry read = pa::read_compound_file(bytes, "sample");
    EXPECT_EQ(Child(read, "CONTENTS").data, "form bytes");
    EXPECT_EQ(Child(read, "large").data, Child(tree, "Large").data);
    const pa::CompoundEntry& embedding = Child(read, "Embedding 1");
    EXPECT_TRUE(embedding.is_storage);
    EXPECT_EQ(embedding.class_id, Child(tree, "Embedding 1").class_id);
    EXPECT_EQ(Child(embedding, "\x01Ole").data, std::string("\x01\x00\x00\x02", 4));
    EXPECT_TRUE(Child(embedding, "Inner").is_storage);
    EXPECT_EQ(Child(Child(embedding, "Inner"), "Empty").data, "");
    EXPECT_EQ(read.find("Contentz"), nullptr);
}

TEST(CompoundFile, OlefileReadsWhatIsWritten) {
    testsupport::TempDir dir;
    const pa::CompoundEntry tree = SampleTree();
    testsupport::write_file(dir / "tree.cf", pa::write_compound_file(tree));
    const std::string script = R"(
import sys, hashlib, olefile
ole = olefile.OleFileIO(sys.argv[1])
for entry in sorted(ole.listdir(streams=True, storages=True)):
    path = '/'.join(entry)
    kind = ole.get_type(path)
    size = len(ole.openstream(path).read()) if kind == olefile.STGTY_STREAM else '-'
    print(path.encode('unicode_escape').decode(), size)
print(hashlib.sha1(ole.openstream('Large').read()).hexdigest(), ole.getclsid('Embedding 1'))
)";
    const std::string large_sha1 =
        testsupport::run_python("import sys, hashlib; print(hashlib.sha1(sys.stdin.buffer.read()).hexdigest())", {},
                                Child(tree, "Large").data)
            .out;
    EXPECT_EQ(
        testsupport::run_python(script, {(dir / "tree.cf").string()}).out,
        "Contents 10\nEmbedding 1 -\nEmbedding 1/\\x01Ole 4\nEmbedding 1/Inner -\nEmbedding 1/Inner/Empty 0\nLarge 70000\n" +
            large_sha1.substr(0, large_sha1.size() - 1) + " 04030201-0605-0807-090A-0B0C0D0E0F10\n");
}

TEST(CompoundFile, DamagedFilesAreRefused) {
    const std::string good = pa::write_compound_file(SampleTree());
    std::string bad_sectors = good;
    for (std::size_t i = 0x4C; i < 0x200 && i < bad_sectors.size(); ++i) bad_sectors[i] = '\xFF';  // the sector table
    for (const std::string& bytes : {std::string("plain text"), good.substr(0, 8), good.substr(0, 600), bad_sectors}) {
        EXPECT_THROW(pa::read_compound_file(bytes, "bad"), pa::FileException) << bytes.size();
    }
}

// A compound file whose directory entries all name the same sectors, made
// by an independent writer: one stream of `stream_bytes` and `copies` more
// entries claiming it.
std::string SharedSectorFile(int stream_bytes, int copies) {
    return testsupport::run({"/usr/bin/python3", std::string(ORVANE_TEST_DATA) + "/data/make_shared_sector_file.py",
                             std::to_string(stream_bytes), std::to_string(copies)})
        .out;
}

// Each chain is valid on its own, but together the streams claim more than
// the file holds: the file is refused rather than the same sectors read
// again for every entry (a 2.3 MB file of this kind once took 3 GB).
TEST(CompoundFile, StreamsClaimingMoreThanTheFileHoldsAreRefused) {
    const std::string alone = SharedSectorFile(65536, 0);
    EXPECT_EQ(Child(pa::read_compound_file(alone, "alone"), "Contents").data, std::string(65536, '\0'));

    for (const int copies : {1, 40}) {
        SCOPED_TRACE(copies);
        const std::string bytes = SharedSectorFile(65536, copies);
        ASSERT_LT(bytes.size(), 2u * 65536);
        try {
            pa::read_compound_file(bytes, "shared.fvf");
            ADD_FAILURE() << "read";
        } catch (const pa::FileException& e) {
            EXPECT_EQ(e.cause(), pa::FileException::Cause::generic);
            EXPECT_EQ(e.file(), "shared.fvf");
        }
    }
}

}  // namespace
