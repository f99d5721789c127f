// Fuzz target: the archive reader on arbitrary bytes. The input's first byte
// counts the operations, the next bytes choose them, and the rest is the
// stream they read. A damaged stream may raise ArchiveException; anything
// else (a crash, a read out of bounds, another exception, a position beyond
// the file) is a fault.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/archive/memory_file.h"

namespace {

namespace pa = platform::archive;

// An object that reads a kind byte and then nothing, a string, a nested
// object or an object list: object records of any shape and depth.
class Node : public pa::Object {
public:
    static const pa::RuntimeClass cls;
    const pa::RuntimeClass& runtime_class() const override { return cls; }
    void serialize(pa::Archive& ar) override {
        switch (ar.read_u8() % 4) {
        case 1: ar.read_string(); break;
        case 2: Keep(ar.read_object()); break;
        case 3:
            for (auto& o : ar.read_object_list()) Keep(std::move(o));
            break;
        default: break;
        }
    }

private:
    void Keep(pa::LoadedObject o) {
        if (o.owned) children_.push_back(std::move(o.owned));
    }
    std::vector<std::unique_ptr<pa::Object>> children_;
};
const pa::RuntimeClass Node::cls{"Node", 5 | pa::versionable_schema, nullptr,
                                 [] { return std::unique_ptr<pa::Object>(new Node); }};

class Leaf : public pa::Object {
public:
    static const pa::RuntimeClass cls;
    const pa::RuntimeClass& runtime_class() const override { return cls; }
    void serialize(pa::Archive& ar) override { ar.read_u32(); }
};
const pa::RuntimeClass Leaf::cls{"Leaf", 1, nullptr, [] { return std::unique_ptr<pa::Object>(new Leaf); }};

void Run(pa::Archive& ar, std::uint8_t op, std::vector<std::unique_ptr<pa::Object>>& kept) {
    switch (op % 12) {
    case 0: ar.read_u8(); break;
    case 1: ar.read_u16(); break;
    case 2: ar.read_u32(); break;
    case 3: ar.read_u64(); break;
    case 4: ar.read_f64(); break;
    case 5: ar.read_string(); break;
    case 6: ar.read_mbcs(); break;
    case 7: ar.read_count(1); break;
    case 8:
        if (auto o = ar.read_object(); o.owned) kept.push_back(std::move(o.owned));
        break;
    case 9:
        if (auto o = ar.read_object(&Node::cls); o.owned) kept.push_back(std::move(o.owned));
        break;
    case 10:
        for (auto& o : ar.read_object_list())
            if (o.owned) kept.push_back(std::move(o.owned));
        break;
    case 11: ar.skip(static_cast<std::int8_t>(ar.read_u8())); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        pa::ClassRegistry::global().add(Node::cls);
        pa::ClassRegistry::global().add(Leaf::cls);
        return true;
    }();
    (void)registered;
    if (size == 0) return 0;
    const std::size_t ops = std::min<std::size_t>(data[0] % 32, size - 1);
    pa::MemoryFile file(std::vector<std::uint8_t>(data + 1 + ops, data + size));
    std::vector<std::unique_ptr<pa::Object>> kept;  // alive while the archive may refer to them
    pa::Archive ar(file, pa::Archive::Mode::load, 16 + data[0] % 64);
    for (std::size_t i = 0; i < ops; ++i) {
        try {
            Run(ar, data[1 + i], kept);
        } catch (const pa::ArchiveException&) {
            // a damaged stream: expected
        }
        if (ar.position() > file.length()) std::abort();
    }
    return 0;
}
