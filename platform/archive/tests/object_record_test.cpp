// Object records: class records, object indexes, references, the big-index
// escapes, the stored schema, and what a damaged record does.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"

namespace pa = platform::archive;
using pa::Archive;
using pa::ArchiveException;
using Cause = pa::ArchiveException::Cause;

namespace {

std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out += static_cast<char>(b);
    return out;
}

// A small value object (versionable schema 20).
class Dot : public pa::Object {
public:
    static const pa::RuntimeClass cls;
    const pa::RuntimeClass& runtime_class() const override { return cls; }
    void serialize(Archive& ar) override {
        seen_schema = ar.object_schema();
        if (ar.is_storing())
            ar.write_u16(value);
        else
            value = ar.read_u16();
    }
    std::uint16_t value = 0;
    std::uint32_t seen_schema = 0;
};
const pa::RuntimeClass Dot::cls{"Dot", 20 | pa::versionable_schema, nullptr,
                                [] { return std::unique_ptr<pa::Object>(new Dot); }};

// Holds other objects through object records; the second is not owned when
// it refers to one read before.
class Pair : public pa::Object {
public:
    static const pa::RuntimeClass cls;
    const pa::RuntimeClass& runtime_class() const override { return cls; }
    void serialize(Archive& ar) override {
        schema_before = ar.object_schema();
        if (ar.is_storing()) {
            ar.write_object(first);
            ar.write_object(second);
        } else {
            auto a = ar.read_object();
            schema_between = ar.object_schema();
            auto b = ar.read_object();
            first = a.object;
            second = b.object;
            if (a.owned) kept.push_back(std::move(a.owned));
            if (b.owned) kept.push_back(std::move(b.owned));
        }
    }
    pa::Object* first = nullptr;
    pa::Object* second = nullptr;
    std::vector<std::unique_ptr<pa::Object>> kept;
    std::uint32_t schema_before = 0, schema_between = 0;
};
const pa::RuntimeClass Pair::cls{"Pair", 3, nullptr, [] { return std::unique_ptr<pa::Object>(new Pair); }};

// A class that cannot be made by name.
class Abstract : public pa::Object {
public:
    static const pa::RuntimeClass cls;
    const pa::RuntimeClass& runtime_class() const override { return cls; }
    void serialize(Archive&) override {}
};
const pa::RuntimeClass Abstract::cls{"Abstract", 1, nullptr, nullptr};

// A derived class of Dot, to check the requested class.
class BigDot : public Dot {
public:
    static const pa::RuntimeClass cls;
    const pa::RuntimeClass& runtime_class() const override { return cls; }
};
const pa::RuntimeClass BigDot::cls{"BigDot", 20 | pa::versionable_schema, &Dot::cls,
                                   [] { return std::unique_ptr<pa::Object>(new BigDot); }};

class ObjectRecords : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const pa::RuntimeClass* c : {&Dot::cls, &Pair::cls, &Abstract::cls, &BigDot::cls})
            pa::ClassRegistry::global().add(*c);
    }

    template <typename Write>
    static std::string store(Write write) {
        pa::MemoryFile file;
        Archive ar(file, Archive::Mode::store);
        write(ar);
        ar.close();
        return std::string(file.view());
    }

    static Cause failure_of(const std::string& data, const pa::RuntimeClass* requested = nullptr) {
        pa::MemoryFile file(data);
        Archive ar(file, Archive::Mode::load);
        try {
            for (;;) ar.read_object(requested);  // until the stream fails
        } catch (const ArchiveException& e) {
            return e.cause();
        }
    }
};

const std::string dot_class_record = bytes({0xFF, 0xFF, 20, 0, 3, 0, 'D', 'o', 't'});

TEST_F(ObjectRecords, ClassIsIndexOneObjectTwoAndLaterObjectsReferToThem) {
    Dot a, b;
    a.value = 0x1111;
    b.value = 0x2222;
    const std::string data = store([&](Archive& ar) {
        ar.write_object(&a);       // class record (index 1) and object (index 2)
        ar.write_object(&b);       // the class by index, new object (index 3)
        ar.write_object(&a);       // reference to index 2
        ar.write_object(&b);       // reference to index 3
        ar.write_object(nullptr);  // the null record
    });
    EXPECT_EQ(data, dot_class_record + bytes({0x11, 0x11, 0x01, 0x80, 0x22, 0x22, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00}));

    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load);
    auto ra = ar.read_object(&Dot::cls);
    auto rb = ar.read_object(&Dot::cls);
    auto ref_a = ar.read_object(&Dot::cls);
    auto ref_b = ar.read_object();
    auto none = ar.read_object();
    ASSERT_TRUE(ra.is_new() && rb.is_new());
    EXPECT_EQ(static_cast<Dot*>(ra.object)->value, 0x1111);
    EXPECT_EQ(static_cast<Dot*>(rb.object)->value, 0x2222);
    EXPECT_FALSE(ref_a.is_new());
    EXPECT_EQ(ref_a.object, ra.object);
    EXPECT_EQ(ref_b.object, rb.object);
    EXPECT_EQ(none.object, nullptr);
}

TEST_F(ObjectRecords, NestedRecordsContinueTheArchiveWideNumbering) {
    Dot d;
    d.value = 5;
    Pair p;
    p.first = &d;
    p.second = &d;
    Pair outer;
    outer.first = &p;
    outer.second = &d;
    const std::string data = store([&](Archive& ar) { ar.write_object(&outer); });
    // Pair class 1, outer 2, inner 3, Dot class 4, dot 5, then references.
    EXPECT_EQ(data, bytes({0xFF, 0xFF, 3, 0, 4, 0, 'P', 'a', 'i', 'r', 0x01, 0x80}) + dot_class_record +
                        bytes({5, 0, 0x05, 0x00, 0x05, 0x00}));

    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load);
    auto read = ar.read_object(&Pair::cls);
    auto* o = static_cast<Pair*>(read.object);
    auto* inner = static_cast<Pair*>(o->first);
    EXPECT_EQ(inner->first, inner->second);
    EXPECT_EQ(o->second, inner->first);
    EXPECT_EQ(static_cast<Dot*>(o->second)->value, 5);
}

TEST_F(ObjectRecords, BigIndexesUseTheDwordEscape) {
    // Dot class 1 and dots 2 .. 0x7FFF fill the WORD indexes.
    std::vector<Dot> dots(0x7FFE);
    Pair pair;    // its class becomes 0x8000, the pair 0x8001
    Pair second;  // the Pair class by a big index
    const std::string data = store([&](Archive& ar) {
        for (Dot& d : dots) ar.write_object(&d);
        ar.write_object(&pair);
        ar.write_object(&second);
        ar.write_object(&dots[0x7FFD]);  // index 0x7FFF: escaped
        ar.write_object(&dots[0x7FFC]);  // index 0x7FFE: still a WORD
    });
    const std::size_t dots_end = dot_class_record.size() + 2 + (0x7FFE - 1) * 4;
    const std::string pair_record = bytes({0xFF, 0xFF, 3, 0, 4, 0, 'P', 'a', 'i', 'r', 0, 0, 0, 0});
    EXPECT_EQ(data.substr(dots_end, pair_record.size()), pair_record);
    EXPECT_EQ(data.substr(dots_end + pair_record.size()),
              bytes({0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80, 0, 0, 0, 0,  // class 0x8000, then its null members
                     0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00, 0xFE, 0x7F}));

    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load);
    std::vector<pa::LoadedObject> read;
    for (int i = 0; i < 0x7FFE + 2; ++i) read.push_back(ar.read_object());
    EXPECT_TRUE(read.back().object->is_kind_of(Pair::cls));
    EXPECT_EQ(ar.read_object().object, read[0x7FFD].object);
    EXPECT_EQ(ar.read_object().object, read[0x7FFC].object);
}

TEST_F(ObjectRecords, StoredSchemaIsInForceWhileTheObjectReadsItself) {
    // A Dot stored with schema 19, inside a Pair (schema 3).
    const std::string data = bytes({0xFF, 0xFF, 3, 0, 4, 0, 'P', 'a', 'i', 'r'}) +
                             bytes({0xFF, 0xFF, 19, 0, 3, 0, 'D', 'o', 't', 1, 0}) +  // Dot class 3, dot 4
                             bytes({0x03, 0x80, 2, 0});                               // second dot, class by index
    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load);
    EXPECT_EQ(ar.object_schema(), Archive::no_schema);
    auto read = ar.read_object();
    auto* pair = static_cast<Pair*>(read.object);
    EXPECT_EQ(pair->schema_before, 3u);
    EXPECT_EQ(pair->schema_between, 3u);  // back to the pair's after the dot
    EXPECT_EQ(static_cast<Dot*>(pair->first)->seen_schema, 19u);
    EXPECT_EQ(static_cast<Dot*>(pair->second)->seen_schema, 19u);  // the stored one, also by index
    EXPECT_EQ(ar.object_schema(), Archive::no_schema);

    // Pair's schema is not versionable: another stored schema is refused.
    EXPECT_EQ(failure_of(bytes({0xFF, 0xFF, 2, 0, 4, 0, 'P', 'a', 'i', 'r', 0, 0, 0, 0})), Cause::bad_schema);
}

TEST_F(ObjectRecords, DamagedRecordsRaiseTheirCause) {
    struct Case {
        const char* what;
        std::string data;
        Cause cause;
        const pa::RuntimeClass* requested = nullptr;
    };
    const Case cases[] = {
        {"unknown class", bytes({0xFF, 0xFF, 1, 0, 3, 0, 'N', 'o', 'p'}), Cause::bad_class},
        {"class name of 64 bytes", bytes({0xFF, 0xFF, 1, 0, 64, 0}) + std::string(64, 'D'), Cause::bad_class},
        {"class not made by name", bytes({0xFF, 0xFF, 1, 0, 8, 0, 'A', 'b', 's', 't', 'r', 'a', 'c', 't'}),
         Cause::bad_class},
        {"reference never recorded", bytes({0x05, 0x00}), Cause::bad_index},
        {"reference to a class record", dot_class_record + bytes({1, 0, 0x01, 0x00}), Cause::bad_index},
        {"class index of an object", dot_class_record + bytes({1, 0, 0x02, 0x80}), Cause::bad_index},
        {"class index zero", bytes({0x00, 0x80}), Cause::bad_index},
        {"big reference never recorded", bytes({0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}), Cause::bad_index},
        {"big class index never recorded", bytes({0xFF, 0x7F, 0x09, 0x00, 0x00, 0x80}), Cause::bad_index},
        {"not the class asked for", dot_class_record + bytes({1, 0}), Cause::bad_class, &Pair::cls},
        {"truncated class name", bytes({0xFF, 0xFF, 20, 0, 3, 0, 'D', 'o'}), Cause::end_of_file},
        {"truncated object", dot_class_record + bytes({1}), Cause::end_of_file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failure_of(c.data, c.requested), c.cause);
    }
    // A derived class is what a base class asks for.
    pa::MemoryFile file(bytes({0xFF, 0xFF, 20, 0, 6, 0, 'B', 'i', 'g', 'D', 'o', 't', 4, 0}));
    Archive ar(file, Archive::Mode::load);
    EXPECT_EQ(static_cast<Dot*>(ar.read_object(&Dot::cls).object)->value, 4);
}

TEST_F(ObjectRecords, DeepNestingIsRefusedInsteadOfExhaustingTheStack) {
    // Pairs nested in their first member, far deeper than any form.
    std::string data = bytes({0xFF, 0xFF, 3, 0, 4, 0, 'P', 'a', 'i', 'r'});
    for (int i = 0; i < 100000; ++i) data += bytes({0x01, 0x80});
    EXPECT_EQ(failure_of(data), Cause::generic);

    // Nesting up to the limit reads: as many pairs, each but the innermost
    // holding the next one and a null member.
    std::string ok = bytes({0xFF, 0xFF, 3, 0, 4, 0, 'P', 'a', 'i', 'r'});
    for (int i = 1; i < Archive::max_object_depth; ++i) ok += bytes({0x01, 0x80});
    for (int i = 0; i <= Archive::max_object_depth; ++i) ok += bytes({0, 0});
    pa::MemoryFile file(ok);
    Archive ar(file, Archive::Mode::load);
    EXPECT_NE(ar.read_object().object, nullptr);
}

TEST_F(ObjectRecords, NoObjectIsReadAfterAFailedOne) {
    // The pair's second member is damaged; the dot it read first died with it.
    const std::string data = bytes({0xFF, 0xFF, 3, 0, 4, 0, 'P', 'a', 'i', 'r'}) + dot_class_record +
                             bytes({1, 0, 0x09, 0x00}) + bytes({0x03, 0x00});
    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load);
    EXPECT_THROW(ar.read_object(), ArchiveException);
    try {
        ar.read_object();  // would refer to the dead dot
        ADD_FAILURE();
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.cause(), Cause::generic);
    }
}

TEST_F(ObjectRecords, NoObjectIsReadAfterAFailedList) {
    // The list's first dot reads, the second record is damaged: the dot died
    // with the list, so a later reference to it (index 2) must not reach it.
    const std::string data =
        bytes({2, 0}) + dot_class_record + bytes({1, 0}) + bytes({0x00, 0x80}) + bytes({0x02, 0x00});
    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load);
    EXPECT_THROW(ar.read_object_list(), ArchiveException);
    try {
        ar.read_object();
        ADD_FAILURE();
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.cause(), Cause::generic);
    }
}

TEST_F(ObjectRecords, ObjectListIsACountAndRecords) {
    Dot a, b;
    a.value = 1;
    b.value = 2;
    const pa::Object* list[] = {&a, &b, &a, nullptr};
    const std::string data = store([&](Archive& ar) { ar.write_object_list(list); });
    EXPECT_EQ(data, bytes({4, 0}) + dot_class_record + bytes({1, 0, 0x01, 0x80, 2, 0, 0x02, 0x00, 0x00, 0x00}));

    pa::MemoryFile file(data);
    Archive ar(file, Archive::Mode::load);
    auto read = ar.read_object_list();
    ASSERT_EQ(read.size(), 4u);
    EXPECT_TRUE(read[0].is_new() && read[1].is_new());
    EXPECT_EQ(read[2].object, read[0].object);
    EXPECT_EQ(read[3].object, nullptr);

    // A count larger than the records that could follow.
    EXPECT_EQ(failure_of(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0})), Cause::bad_class);
    pa::MemoryFile big(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}));
    Archive huge(big, Archive::Mode::load);
    EXPECT_THROW(huge.read_object_list(), ArchiveException);
}

}  // namespace
