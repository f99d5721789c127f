// Tagged chunks byte for byte: nesting, lengths, skipping, and the choice
// between the tagged and the legacy format.

#include <gtest/gtest.h>

#include <string>

#include "chunk_test_classes.h"
#include "engine/base/app_exception.h"
#include "engine/base/engine_strings.h"
#include "platform/archive/memory_file.h"

namespace fv {
namespace {

using platform::archive::MemoryFile;
using testing::TestGraphic;
using testing::TestLayer;
using testing::TestObject;

std::string bytes(std::initializer_list<unsigned> list) {
    std::string out;
    for (unsigned b : list) out += static_cast<char>(b);
    return out;
}

// Writes v as four bytes, low byte first, which is how the archive holds a 32-bit value in these
// tests.
std::string dword(std::uint32_t v) { return bytes({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24}); }

// Runs the writer on a store-mode archive over memory and returns the file's bytes once the
// archive is closed.
template <typename Write>
std::string Store(Write write) {
    MemoryFile file;
    CArchive ar(file, CArchive::Mode::store);
    write(ar);
    ar.close();
    return std::string(file.view());
}

class TaggedChunks : public ::testing::Test {
protected:
    // Registers the test classes once for the whole suite, before any archive reads an object by
    // its class.
    static void SetUpTestSuite() { testing::RegisterChunkTestClasses(); }
};

// A chunk is its tag followed by a four-byte body length. An empty body leaves only those eight
// bytes.
TEST_F(TaggedChunks, EmptyBodyTakesEightBytes) {
    const std::string data = Store([](CArchive& ar) {
        CTaggedChunk chunk(0xF3F10300);
        chunk.Begin(ar);
        chunk.End(ar);
        EXPECT_EQ(chunk.GetLength(), 0u);
    });
    EXPECT_EQ(data, dword(0xF3F10300) + dword(0));
}

TEST_F(TaggedChunks, ThreeNestedChunksEachCountTheirOwnBody) {
    TestLayer layer;
    layer.value = 0xAA;
    auto graphic = std::make_unique<TestGraphic>();
    graphic->x = 1;
    graphic->y = 2;
    layer.objects.push_back(std::move(graphic));
    const std::string data = Store([&](CArchive& ar) { layer.SerializeTagged(ar); });

    // Each length counts only its own body. The object chunk holds x (4). The graphic holds the
    // object chunk (8 + 4) and y, 16 in all. The layer holds its value, the count 1 and the
    // graphic chunk (8 + 16), 32 in all.
    const std::string object_chunk = dword(kTagFvObject) + dword(4) + dword(1);
    const std::string graphic_chunk = dword(kTagFvGraphic) + dword(16) + object_chunk + dword(2);
    const std::string layer_chunk = dword(kTagFvLayer) + dword(32) + dword(0xAA) + dword(1) + graphic_chunk;
    EXPECT_EQ(data, layer_chunk);

    MemoryFile file(data);
    CArchive ar(file, CArchive::Mode::load);
    TestLayer read;
    // The caller reads and checks the tag. SerializeTagged then reads the length and the body.
    ASSERT_TRUE(FvObjectBase::ReadAndCheckTag(ar, kTagFvLayer));
    read.SerializeTagged(ar);
    ASSERT_EQ(read.objects.size(), 1u);
    auto* g = static_cast<TestGraphic*>(read.objects[0].get());
    EXPECT_EQ(g->x, 1);
    EXPECT_EQ(g->y, 2);
    EXPECT_EQ(ar.remaining(), 0u);
}

// The graphic's length, 24, covers the 12-byte object chunk, y and the two unknown fields. After y
// the reader jumps to the chunk end, so 0xCAFE is read next.
TEST_F(TaggedChunks, ReaderThatReadsLessGoesOnAfterTheChunk) {
    // A newer writer appended two fields the reader does not know.
    const std::string data = dword(kTagFvGraphic) + dword(24) + dword(kTagFvObject) + dword(4) + dword(7) + dword(8) +
                             dword(0x11) + dword(0x22) + dword(0xCAFE);
    MemoryFile file(data);
    CArchive ar(file, CArchive::Mode::load);
    TestGraphic g;
    ASSERT_TRUE(FvObjectBase::ReadAndCheckTag(ar, kTagFvGraphic));
    g.SerializeTagged(ar);
    EXPECT_EQ(g.x, 7);
    EXPECT_EQ(g.y, 8);
    EXPECT_EQ(ar.read_u32(), 0xCAFEu);
}

// With schema 9 the reader takes x and y straight from the body. The body length is only 4, so y
// comes from the following 0xBEEF, and the archive then returns to offset 12, the end of the
// chunk.
TEST_F(TaggedChunks, ReaderThatReadsTooMuchMovesBackToTheChunkEnd) {
    // The object's body is shorter than its reader (4 of the 8 bytes).
    const std::string data = dword(kTagFvGraphic) + dword(4) + dword(0x55) + dword(0xBEEF) + dword(0xCAFE);
    MemoryFile file(data);
    CArchive ar(file, CArchive::Mode::load);
    ar.set_object_schema(9);  // a reader without a nested base chunk reads x and y inline
    TestGraphic g;
    ASSERT_TRUE(FvObjectBase::ReadAndCheckTag(ar, kTagFvGraphic));
    g.SerializeTagged(ar);
    EXPECT_EQ(g.x, 0x55);
    EXPECT_EQ(g.y, 0xBEEF);             // read beyond the body
    EXPECT_EQ(ar.read_u32(), 0xBEEFu);  // and reading goes on right after the chunk
}

TEST_F(TaggedChunks, UnexpectedTagsInAListAreSkippedByTheirLength) {
    const std::string graphic = dword(kTagFvGraphic) + dword(16) + dword(kTagFvObject) + dword(4) + dword(3) + dword(4);
    const std::string group = dword(kTagFvGroup) + dword(6) + bytes({1, 2, 3, 4, 5, 6});
    const std::string unknown = dword(0x12345678) + dword(0);
    // The layer's body holds its value 9 and an element count of 4. Then come a group chunk, a
    // graphic, a chunk with an unknown tag and length 0, and a second graphic. Only the two
    // graphics are kept; the other two chunks are passed over by their lengths.
    const std::string data =
        dword(kTagFvLayer) +
        dword(4 + 4 + static_cast<std::uint32_t>(group.size() + graphic.size() + unknown.size() + graphic.size())) +
        dword(9) + dword(4) + group + graphic + unknown + graphic + dword(0xCAFE);
    MemoryFile file(data);
    CArchive ar(file, CArchive::Mode::load);
    TestLayer layer;
    ASSERT_TRUE(FvObjectBase::ReadAndCheckTag(ar, kTagFvLayer));
    layer.SerializeTagged(ar);
    ASSERT_EQ(layer.objects.size(), 2u);
    EXPECT_EQ(static_cast<TestGraphic*>(layer.objects[1].get())->y, 4);
    EXPECT_EQ(ar.read_u32(), 0xCAFEu);
}

TEST_F(TaggedChunks, BasePartUnderAnotherTagIsSkippedAndKeepsItsDefaults) {
    // The graphic's body begins with a chunk under 0xF3F10599 rather than kTagFvObject. That chunk
    // is passed over by its length 4, so x keeps its default -1 while y is still read.
    const std::string data = dword(kTagFvGraphic) + dword(16) + dword(0xF3F10599) + dword(4) + dword(1) + dword(2);
    MemoryFile file(data);
    CArchive ar(file, CArchive::Mode::load);
    TestGraphic g;
    ASSERT_TRUE(FvObjectBase::ReadAndCheckTag(ar, kTagFvGraphic));
    g.SerializeTagged(ar);
    EXPECT_EQ(g.x, -1);
    EXPECT_EQ(g.y, 2);
}

TEST_F(TaggedChunks, LengthsBeyondTheStreamRaiseTheEngineException) {
    struct Case {
        const char* what;
        std::string data;
    };
    // Each case claims more than the stream holds: a chunk length of 1000, a base part of
    // 0x7FFFFFF0 bytes, an element of 0xFFFFFFF0 bytes, and 0x40000000 elements with only four
    // bytes left.
    const Case cases[] = {
        {"chunk length", dword(kTagFvGraphic) + dword(1000) + dword(kTagFvObject) + dword(4) + dword(1)},
        {"skipped base part", dword(kTagFvGraphic) + dword(12) + dword(0xF3F10599) + dword(0x7FFFFFF0) + dword(1)},
        {"skipped element",
         dword(kTagFvLayer) + dword(20) + dword(0) + dword(1) + dword(kTagFvGroup) + dword(0xFFFFFFF0)},
        {"element count", dword(kTagFvLayer) + dword(12) + dword(0) + dword(0x40000000) + dword(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFile file(c.data);
        CArchive ar(file, CArchive::Mode::load);
        // The tag is read here by hand and only decides which object reads the rest.
        const std::uint32_t tag = ar.read_u32();
        std::unique_ptr<FvObjectBase> object;
        if (tag == kTagFvLayer)
            object = std::make_unique<TestLayer>();
        else
            object = std::make_unique<TestGraphic>();
        try {
            object->SerializeTagged(ar);
            ADD_FAILURE() << "no exception";
        } catch (const CAppException& e) {
            // Other exception types are not caught here, so they fail the test as well.
            EXPECT_EQ(e.GetMessageId(), kMsgUnexpectedFileFormat);
        }
    }
}

TEST_F(TaggedChunks, StoredSchemaChoosesBetweenTaggedAndLegacyRecords) {
    // The same graphic (x 5, y 6) as an object record of schema 19 (no
    // chunks) and of schema 20 (chunks).
    const std::string name = "TestGraphic";
    // An object record starts with two 0xFF bytes, then the schema and the name's length as
    // two-byte values, then the name. The body follows.
    auto record = [&](std::uint16_t schema) {
        return bytes({0xFF, 0xFF, schema, 0, static_cast<unsigned>(name.size()), 0}) + name;
    };
    const std::string legacy = record(19) + dword(5) + dword(6);
    const std::string tagged = record(20) + dword(kTagFvObject) + dword(4) + dword(5) + dword(6);
    for (const std::string* data : {&legacy, &tagged}) {
        MemoryFile file(*data);
        CArchive ar(file, CArchive::Mode::load);
        // Both records read as a TestGraphic with x 5 and y 6 and leave nothing unread. The schema
        // alone decides whether the body is chunked.
        auto read = ar.read_object(FV_RUNTIME_CLASS(TestObject));
        auto* g = dynamic_cast<TestGraphic*>(read.object);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->x, 5);
        EXPECT_EQ(g->y, 6);
        EXPECT_EQ(ar.remaining(), 0u);
    }

    // Writing: the legacy mode stores the base part inline.
    TestGraphic g;
    g.x = 5;
    g.y = 6;
    g.legacy = true;
    // With legacy set, the object is still written under schema 20, but its base part goes inline
    // with no object chunk.
    EXPECT_EQ(Store([&](CArchive& ar) { ar.write_object(&g); }), record(20) + dword(5) + dword(6));
    g.legacy = false;
    EXPECT_EQ(Store([&](CArchive& ar) { ar.write_object(&g); }), tagged);

    // Outside any object record the archive reads the tagged format.
    MemoryFile empty;
    CArchive fresh(empty, CArchive::Mode::load);
    // A fresh load archive has read no object record yet, and it answers that the format is
    // tagged.
    EXPECT_TRUE(g.IsTaggedFormat(fresh));
}

}  // namespace
}  // namespace fv
