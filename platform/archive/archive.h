#pragma once
// The serialisation archive of the report engine's files: a buffered reader or
// writer over a seekable file that stores numbers little-endian, strings with
// length prefixes in code page 932, counts, and objects as object records
// (class records, new objects and references to objects met before).
//
// Byte layout:
//   string   length, then the bytes (no terminator). The length is one byte
//            below 255; else 0xFF and a WORD below 0xFFFE; else 0xFF, 0xFFFF
//            and a DWORD. A reader also accepts 0xFF 0xFFFE, the mark of a
//            wide string: a second length in the same form counts UTF-16 units.
//   count    a WORD below 0xFFFF; else 0xFFFF and a DWORD.
//   object   a WORD tag: 0 null; 0xFFFF a new class record (WORD schema, WORD
//            name length, name) followed by a new object of that class;
//            0x8000|n a new object of the class recorded under index n; n
//            below 0x7FFF a reference to the object recorded under index n;
//            0x7FFF a DWORD with the index (0x80000000 set for a class).
//            Indexes count from 1 over the whole archive; every new class
//            record and every new object takes the next one.
//
// Every length and count read is checked against what remains of the file
// before anything is allocated or read, so a damaged file raises
// ArchiveException and never reads out of bounds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/archive/archive_exception.h"
#include "platform/archive/file.h"
#include "platform/archive/runtime_class.h"

namespace platform::archive {

// An object record read back: the null record (no object), a new object that
// the caller now owns, or a reference to an object read earlier from the same
// archive (owned by whoever took it then).
struct LoadedObject {
    std::unique_ptr<Object> owned;
    Object* object = nullptr;  // owned.get() for a new object

    bool is_new() const { return owned != nullptr; }
};

class Archive {
public:
    enum class Mode { load, store };

    // The object schema outside every object record (unsigned, so it counts
    // as newer than every stored schema).
    static constexpr std::uint32_t no_schema = 0xFFFFFFFF;
    // New objects nested deeper than this are refused as malformed.
    static constexpr int max_object_depth = 256;

    Archive(File& file, Mode mode, std::size_t buffer_size = 4096);
    // A storing archive that was neither closed nor aborted writes its buffer.
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool is_loading() const { return mode_ == Mode::load; }
    bool is_storing() const { return mode_ == Mode::store; }
    File& file() { return file_; }

    // Raw bytes. read_some answers fewer bytes only at the end of the file;
    // read_bytes raises end_of_file instead.
    void write_bytes(const void* data, std::size_t size);
    std::size_t read_some(void* buffer, std::size_t size);
    void read_bytes(void* buffer, std::size_t size);
    std::string read_bytes(std::size_t size);

    // Numbers, little-endian.
    void write_u8(std::uint8_t v) { write_bytes(&v, 1); }
    void write_u16(std::uint16_t v);
    void write_u32(std::uint32_t v);
    void write_u64(std::uint64_t v);
    void write_i16(std::int16_t v) { write_u16(static_cast<std::uint16_t>(v)); }
    void write_i32(std::int32_t v) { write_u32(static_cast<std::uint32_t>(v)); }
    void write_i64(std::int64_t v) { write_u64(static_cast<std::uint64_t>(v)); }
    void write_f32(float v);
    void write_f64(double v);
    std::uint8_t read_u8();
    std::uint16_t read_u16();
    std::uint32_t read_u32();
    std::uint64_t read_u64();
    std::int16_t read_i16() { return static_cast<std::int16_t>(read_u16()); }
    std::int32_t read_i32() { return static_cast<std::int32_t>(read_u32()); }
    std::int64_t read_i64() { return static_cast<std::int64_t>(read_u64()); }
    float read_f32();
    double read_f64();

    // Counts. read_count checks that `min_element_bytes` times the count
    // still fit into the rest of the file.
    void write_count(std::uint32_t count);
    std::uint32_t read_count(std::size_t min_element_bytes);

    // Strings. write_string takes UTF-8 and stores code page 932 (a character
    // without a code-page-932 form is stored as "?"); read_string gives
    // UTF-8. The _mbcs forms take and give the code-page-932 bytes as they are.
    void write_string(std::string_view utf8);
    void write_mbcs(std::string_view bytes);
    std::string read_string();
    std::string read_mbcs();

    // Object records. write_object(nullptr) writes the null record; an
    // object already written becomes a reference. `requested` (may be null)
    // is the class the object must be of (bad_class otherwise). A reference
    // gives the object read earlier, so whoever owns that object keeps it
    // alive while the archive is read. Once reading an object has failed,
    // the archive refuses further object records (generic).
    void write_object(const Object* object);
    LoadedObject read_object(const RuntimeClass* requested = nullptr);
    // Object lists: a count, then one object record per element.
    void write_object_list(std::span<const Object* const> objects);
    std::vector<LoadedObject> read_object_list();

    // The schema of the object being read: the stored schema of the nearest
    // enclosing object record, no_schema outside any.
    std::uint32_t object_schema() const { return object_schema_; }
    void set_object_schema(std::uint32_t schema) { object_schema_ = schema; }

    // The logical position in the file (what was read or written through the
    // archive, buffer included) and, when loading, what remains after it.
    std::uint64_t position() const;
    std::uint64_t remaining() const;
    // Raises end_of_file unless `size` more bytes remain to be read.
    void ensure_available(std::uint64_t size) const;
    // Loading: moves the read position by `offset` bytes (negative: back).
    // A target outside the file raises end_of_file; nothing is read.
    void skip(std::int64_t offset);
    // Storing: writes `value` at the earlier position `at` and comes back to
    // the end (the length fields of chunks are patched this way). A field
    // still in the buffer is patched there without writing the buffer out.
    void patch_u32(std::uint64_t at, std::uint32_t value);

    // Storing: writes the buffer into the file. Loading: gives back the
    // bytes buffered but not read yet, so that the file's position equals the
    // archive's.
    void flush();
    // Ends the archive (a storing one writes its buffer); abort() drops the
    // buffer without writing it.
    void close();
    void abort();

private:
    template <typename T>
    void write_le(T v);
    template <typename T>
    T read_le();
    void fill(std::size_t wanted);
    [[noreturn]] void fail(ArchiveException::Cause cause) const;

    std::uint32_t read_string_length(bool& wide);
    void write_string_length(std::uint64_t length);

    // Object records.
    void write_class(const RuntimeClass& cls);
    const RuntimeClass* read_class(const RuntimeClass* requested, std::uint32_t& schema, std::uint32_t& tag);
    const RuntimeClass* load_class_record(std::uint32_t& schema);
    void check_map_count() const;
    // After a failed object record: the objects loaded from `index` on were
    // freed, so references to them are refused and no more objects are read.
    void forget_objects_from(std::size_t index);

    File& file_;
    Mode mode_;
    bool closed_ = false;
    std::vector<std::uint8_t> buffer_;
    std::size_t current_ = 0;        // storing: bytes pending; loading: next unread byte
    std::size_t end_ = 0;            // loading: end of the buffered bytes
    std::uint64_t file_length_ = 0;  // loading: the length of the file, fixed

    std::uint32_t object_schema_ = no_schema;
    int depth_ = 0;
    bool objects_failed_ = false;
    std::uint32_t map_count_ = 1;                            // the next object or class index
    std::unordered_map<const void*, std::uint32_t> stored_;  // storing: object or class -> index
    struct LoadEntry {
        const RuntimeClass* cls = nullptr;  // set for a class record
        Object* object = nullptr;           // set for an object
    };
    std::vector<LoadEntry> loaded_;                                          // loading: index -> class or object
    std::unordered_map<const RuntimeClass*, std::uint32_t> stored_schemas_;  // stored schemas that differ
};

}  // namespace platform::archive
