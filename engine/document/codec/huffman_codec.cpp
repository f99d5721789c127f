#include "engine/document/codec/huffman_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/document/codec/huffman_tree.h"
#include "platform/archive/disk_file.h"

namespace fv {
namespace {

using platform::archive::DiskFile;
using platform::archive::FileException;

constexpr std::size_t kChunk = 1 << 16;

// Bytes arriving in chunks, from memory or from a file.
class ChunkSource {
public:
    virtual ~ChunkSource() = default;
    // Fewer than `size` bytes only at the end.
    virtual std::size_t Read(std::uint8_t* buffer, std::size_t size) = 0;
    virtual void Rewind() = 0;
    virtual std::uint64_t Length() const = 0;
};

class ChunkSink {
public:
    virtual ~ChunkSink() = default;
    virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
};

class MemorySource : public ChunkSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
        const std::size_t n = std::min(size, bytes_.size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    void Rewind() override { position_ = 0; }
    std::uint64_t Length() const override { return bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

class FileSource : public ChunkSource {
public:
    explicit FileSource(DiskFile& file) : file_(file) {}
    std::size_t Read(std::uint8_t* buffer, std::size_t size) override { return file_.read(buffer, size); }
    void Rewind() override { file_.seek(0, DiskFile::Origin::begin); }
    std::uint64_t Length() const override { return file_.length(); }

private:
    DiskFile& file_;
};

class StringSink : public ChunkSink {
public:
    explicit StringSink(std::string& target) : target_(target) {}
    void Write(const std::uint8_t* data, std::size_t size) override {
        target_.append(reinterpret_cast<const char*>(data), size);
    }

private:
    std::string& target_;
};

class FileSink : public ChunkSink {
public:
    explicit FileSink(DiskFile& file) : file_(file) {}
    void Write(const std::uint8_t* data, std::size_t size) override { file_.write(data, size); }

private:
    DiskFile& file_;
};

// Output bytes gathered in a chunk before they go to the sink.
class ByteOutput {
public:
    explicit ByteOutput(ChunkSink& sink) : sink_(sink), buffer_(kChunk) {}
    void Put(std::uint8_t byte) {
        buffer_[used_++] = byte;
        if (used_ == buffer_.size()) Flush();
    }
    void Flush() {
        if (used_ > 0) sink_.Write(buffer_.data(), used_);
        used_ = 0;
    }

private:
    ChunkSink& sink_;
    std::vector<std::uint8_t> buffer_;
    std::size_t used_ = 0;
};

// Bits packed most significant first.
class BitWriter {
public:
    explicit BitWriter(ByteOutput& out) : out_(out) {}
    // The low `count` bits of `bits`, the highest first. Codes stay below
    // 48 bits, so with at most 7 bits pending everything fits in 64.
    void Bits(std::uint64_t bits, int count) {
        pending_ = (pending_ << count) | bits;
        pending_count_ += count;
        while (pending_count_ >= 8) {
            pending_count_ -= 8;
            out_.Put(static_cast<std::uint8_t>(pending_ >> pending_count_));
        }
    }
    // Zero bits up to the next byte boundary.
    void Pad() {
        if (pending_count_ > 0) Bits(0, 8 - pending_count_);
    }

private:
    ByteOutput& out_;
    std::uint64_t pending_ = 0;  // the low pending_count_ bits are not written yet
    int pending_count_ = 0;
};

void WriteTree(BitWriter& out, const HuffmanTree& tree, int node) {
    if (tree.IsLeaf(node)) {
        out.Bits(static_cast<std::uint64_t>(node), 9);  // bit 0, then the value
        return;
    }
    out.Bits(1, 1);
    WriteTree(out, tree, tree.Left(node));
    WriteTree(out, tree, tree.Right(node));
}

void Encode(ChunkSource& source, ChunkSink& sink) {
    std::vector<std::uint8_t> chunk(kChunk);
    std::array<std::uint32_t, HuffmanTree::kLeafCount> counts{};
    for (std::size_t got; (got = source.Read(chunk.data(), chunk.size())) > 0;)
        for (std::size_t i = 0; i < got; ++i) ++counts[chunk[i]];
    const HuffmanTree tree(counts);

    ByteOutput bytes(sink);
    const std::uint64_t length = source.Length();
    for (int shift = 0; shift < 32; shift += 8) bytes.Put(static_cast<std::uint8_t>(length >> shift));
    BitWriter out(bytes);
    WriteTree(out, tree, tree.Root());
    if (!tree.IsLeaf(tree.Root())) {
        std::array<HuffmanTree::Code, HuffmanTree::kLeafCount> codes;
        for (int value = 0; value < HuffmanTree::kLeafCount; ++value)
            codes[value] = tree.CodeOf(static_cast<std::uint8_t>(value));
        source.Rewind();
        for (std::size_t got; (got = source.Read(chunk.data(), chunk.size())) > 0;) {
            for (std::size_t i = 0; i < got; ++i) {
                const HuffmanTree::Code& code = codes[chunk[i]];
                out.Bits(code.bits, code.length);
            }
        }
    }
    out.Pad();
    bytes.Flush();
}

// Bits taken most significant first; knows when the input has none left.
class BitReader {
public:
    explicit BitReader(ChunkSource& source) : source_(source), buffer_(kChunk) {}

    // Keeps at least 57 bits at hand while the input lasts.
    void Refill() {
        while (available_ <= 56) {
            if (position_ == end_ && !Fetch()) return;
            bits_ |= static_cast<std::uint64_t>(buffer_[position_++]) << (56 - available_);
            available_ += 8;
        }
    }
    int Available() const { return available_; }
    // The next `count` bits (1 to 32), zeros past the end of the input.
    std::uint32_t Peek(int count) const { return static_cast<std::uint32_t>(bits_ >> (64 - count)); }
    void Consume(int count) {
        bits_ <<= count;
        available_ -= count;
    }
    // False when the input has ended.
    bool Take(int count, std::uint32_t& value) {
        if (available_ < count) Refill();
        if (available_ < count) return false;
        value = Peek(count);
        Consume(count);
        return true;
    }

private:
    bool Fetch() {
        end_ = source_.Read(buffer_.data(), buffer_.size());
        position_ = 0;
        return end_ > 0;
    }

    ChunkSource& source_;
    std::vector<std::uint8_t> buffer_;
    std::size_t position_ = 0, end_ = 0;
    std::uint64_t bits_ = 0;  // left-aligned
    int available_ = 0;
};

// The tree as the expander reads it: children of the inner nodes 256 on.
struct ReadTree {
    std::array<int, HuffmanTree::kLeafCount - 1> left{};
    std::array<int, HuffmanTree::kLeafCount - 1> right{};
    int next = HuffmanTree::kFirstInner;

    int Child(int node, std::uint32_t bit) const {
        return bit ? right[node - HuffmanTree::kFirstInner] : left[node - HuffmanTree::kFirstInner];
    }
};

// False for bits that end early or a tree of more than 255 inner nodes;
// each inner node takes a new number, so the recursion is at most 256 deep.
bool ReadNode(BitReader& in, ReadTree& tree, int& node) {
    std::uint32_t bit = 0;
    if (!in.Take(1, bit)) return false;
    if (bit == 0) {
        std::uint32_t value = 0;
        if (!in.Take(8, value)) return false;
        node = static_cast<int>(value);
        return true;
    }
    if (tree.next >= HuffmanTree::kNodeCount) return false;
    node = tree.next++;
    const int slot = node - HuffmanTree::kFirstInner;
    return ReadNode(in, tree, tree.left[slot]) && ReadNode(in, tree, tree.right[slot]);
}

// Every pattern of the next kLookupBits bits, walked from the root: the
// leaf reached and the bits it took, or the inner node reached after all.
constexpr int kLookupBits = 10;
struct LookupEntry {
    std::int16_t node;
    std::int16_t bits;
};

std::vector<LookupEntry> MakeLookup(const ReadTree& tree, int root) {
    std::vector<LookupEntry> table(std::size_t{1} << kLookupBits);
    for (std::uint32_t pattern = 0; pattern < table.size(); ++pattern) {
        int node = root;
        int used = 0;
        while (used < kLookupBits && node >= HuffmanTree::kFirstInner)
            node = tree.Child(node, (pattern >> (kLookupBits - 1 - used++)) & 1);
        table[pattern] = {static_cast<std::int16_t>(node), static_cast<std::int16_t>(used)};
    }
    return table;
}

int Decode(ChunkSource& source, ChunkSink& sink, bool swap_length, std::uint64_t max_length) {
    const std::uint64_t input_length = source.Length();
    BitReader in(source);
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t byte = 0;
        if (!in.Take(8, byte)) return CHuffmanCodec::kDamaged;
        length |= swap_length ? byte << (24 - 8 * i) : byte << (8 * i);
    }
    if (length > max_length) return CHuffmanCodec::kDamaged;
    ReadTree tree;
    int root = 0;
    if (!ReadNode(in, tree, root)) return CHuffmanCodec::kDamaged;

    ByteOutput out(sink);
    if (root < HuffmanTree::kFirstInner) {
        for (std::uint32_t i = 0; i < length; ++i) out.Put(static_cast<std::uint8_t>(root));
        out.Flush();
        return CHuffmanCodec::kDone;
    }
    // Every byte costs a bit at least: a length beyond the bits left is forged.
    if (length > 8 * (input_length - 4)) return CHuffmanCodec::kDamaged;
    const std::vector<LookupEntry> lookup = MakeLookup(tree, root);
    for (std::uint32_t produced = 0; produced < length; ++produced) {
        if (in.Available() < kLookupBits) in.Refill();
        const LookupEntry entry = lookup[in.Peek(kLookupBits)];
        if (entry.bits > in.Available()) return CHuffmanCodec::kDamaged;
        in.Consume(entry.bits);
        int node = entry.node;
        while (node >= HuffmanTree::kFirstInner) {
            std::uint32_t bit = 0;
            if (!in.Take(1, bit)) return CHuffmanCodec::kDamaged;
            node = tree.Child(node, bit);
        }
        out.Put(static_cast<std::uint8_t>(node));
    }
    out.Flush();
    return CHuffmanCodec::kDone;
}

std::unique_ptr<DiskFile> OpenFile(const std::string& path, DiskFile::Mode mode) {
    try {
        return std::make_unique<DiskFile>(path, mode);
    } catch (const FileException&) {
        return nullptr;
    }
}

// A file error while the files are read or written: the source's when it
// names the source, else the target's.
int ResultOf(const FileException& error, const std::string& source) {
    return error.file() == source ? CHuffmanCodec::kSourceError : CHuffmanCodec::kTargetError;
}

}  // namespace

int CHuffmanCodec::CompressFile(const std::string& target, const std::string& source) {
    auto in = OpenFile(source, DiskFile::Mode::read);
    if (!in || in->length() > kNoLimit) return kSourceError;
    auto out = OpenFile(target, DiskFile::Mode::create);
    if (!out) return kTargetError;
    try {
        FileSource from(*in);
        FileSink to(*out);
        Encode(from, to);
    } catch (const FileException& error) {
        return ResultOf(error, source);
    }
    return kDone;
}

int CHuffmanCodec::ExpandFile(const std::string& target, const std::string& source, bool swap_length,
                              std::uint64_t max_length) {
    auto in = OpenFile(source, DiskFile::Mode::read);
    if (!in) return kSourceError;
    auto out = OpenFile(target, DiskFile::Mode::create);
    if (!out) return kTargetError;
    try {
        FileSource from(*in);
        FileSink to(*out);
        return Decode(from, to, swap_length, max_length);
    } catch (const FileException& error) {
        return ResultOf(error, source);
    }
}

std::string CHuffmanCodec::Compress(std::string_view source) {
    std::string target;
    MemorySource from(source);
    StringSink to(target);
    Encode(from, to);
    return target;
}

int CHuffmanCodec::Expand(std::string& target, std::string_view source, bool swap_length, std::uint64_t max_length) {
    target.clear();
    MemorySource from(source);
    StringSink to(target);
    return Decode(from, to, swap_length, max_length);
}

}  // namespace fv
