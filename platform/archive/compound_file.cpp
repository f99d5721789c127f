/*
 * Converts between compound-file bytes and an in-memory CompoundEntry tree of named storages and
 * streams, using libgsf's msole reader and writer. Reading checks the leading signature, opens the
 * bytes from memory, then walks the storages recursively and copies each stream into its entry,
 * capping both the nesting depth and the total size of all streams at the file's size; any failure
 * raises FileException. Writing mirrors the tree into a memory output, setting each storage's
 * class id, and returns the bytes produced. Both entry points first initialise the library once
 * and silence its log messages.
 */
#include "platform/archive/compound_file.h"

#include <gsf/gsf.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/archive/file.h"

namespace platform::archive {
namespace {

// The prefix every accepted file must start with; only these bytes are compared.
constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
// Deeper storage trees than this are refused as malformed.
constexpr int kMaxDepth = 64;

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

void IgnoreLogMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

// The library warns on stderr about every damaged file it is given; the
// caller reports the failure itself.
void InitLibrary() {
    static std::once_flag once;
    // call_once runs the setup a single time even when several threads open files at once.
    std::call_once(once, [] {
        gsf_init();
        const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO |
                                                        G_LOG_LEVEL_DEBUG);
        // Only warning and lower levels are silenced; critical and error messages still reach the
        // default handler.
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, levels, IgnoreLogMessage, nullptr);
    });
}

// Every read failure becomes a generic FileException naming the file and the part that failed,
// e.g. "not a readable compound file: signature".
[[noreturn]] void Fail(const std::string& file_name, const std::string& what) {
    throw FileException(FileException::Cause::generic, 0, file_name, "not a readable compound file: " + what);
}

// Only ASCII letters compare case-insensitively; every other byte must match exactly, and names of
// different lengths never match.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// State shared across the recursive walk of one file: claimed grows with each stream read, so the
// size check bounds all streams together.
struct Reader {
    std::string_view file_name;
    std::uint64_t file_size;
    std::uint64_t claimed = 0;  // bytes of the streams read so far

    std::string ReadStream(GsfInput* input) {
        const gsf_off_t size = gsf_input_size(input);
        // Streams occupy sectors of their own, so together they cannot hold
        // more than the file. Directory entries that share sectors would
        // otherwise have the same bytes read (and held) again and again.
        if (size < 0 || static_cast<std::uint64_t>(size) > file_size - claimed)
            Fail(std::string(file_name), "streams larger than the file");
        claimed += static_cast<std::uint64_t>(size);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        // A zero-size stream stays an empty string and skips the read call.
        if (size > 0 &&
            gsf_input_read(input, static_cast<std::size_t>(size), reinterpret_cast<guint8*>(bytes.data())) == nullptr)
            Fail(std::string(file_name), "stream data");
        return bytes;
    }

    // Marks entry as a storage, copies its class id, then adds one child per directory entry in
    // index order, recursing with depth + 1; the root is depth 0, so depth 65 fails.
    void ReadStorage(GsfInfile* storage, CompoundEntry& entry, int depth) {
        if (depth > kMaxDepth) Fail(std::string(file_name), "storages nested too deep");
        entry.is_storage = true;
        gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(storage), entry.class_id.data());
        const int count = gsf_infile_num_children(storage);
        for (int i = 0; i < count; ++i) {
            GPtr<GsfInput> child(gsf_infile_child_by_index(storage, i));
            if (!child) Fail(std::string(file_name), "directory entry");
            CompoundEntry read;
            const char* name = gsf_input_name(child.get());
            // An entry without a name is kept under the empty name.
            read.name = name != nullptr ? name : "";
            // A child counts as a storage only when it is an infile whose child count is not
            // negative; anything else is read as a stream.
            if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0)
                ReadStorage(GSF_INFILE(child.get()), read, depth + 1);
            else
                read.data = ReadStream(child.get());
            entry.children.push_back(std::move(read));
        }
    }
};

// Writes the children depth-first; each child's output is closed after its contents are written
// and before its reference is dropped.
void WriteEntries(GsfOutfile* storage, const CompoundEntry& entry) {
    for (const CompoundEntry& child : entry.children) {
        GPtr<GsfOutput> out(gsf_outfile_new_child(storage, child.name.c_str(), child.is_storage));
        // No file name is known while writing, so the exception carries an empty one.
        if (!out) throw FileException(FileException::Cause::generic, 0, {}, "cannot add " + child.name);
        if (child.is_storage) {
            gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(out.get()), child.class_id.data());
            WriteEntries(GSF_OUTFILE(out.get()), child);
        } else if (!child.data.empty()) {
            gsf_output_write(out.get(), child.data.size(), reinterpret_cast<const guint8*>(child.data.data()));
        }
        gsf_output_close(out.get());
    }
}

}  // namespace

// Finds a direct child by name, ignoring ASCII case; with duplicate names the first one in order
// wins, and null means none matched.
const CompoundEntry* CompoundEntry::find(std::string_view wanted) const {
    for (const CompoundEntry& child : children)
        if (EqualIgnoringAsciiCase(child.name, wanted)) return &child;
    return nullptr;
}

// Reuses the const search; casting away const is sound here because the result points into this
// non-const tree.
CompoundEntry* CompoundEntry::find(std::string_view wanted) {
    return const_cast<CompoundEntry*>(std::as_const(*this).find(wanted));
}

// Input shorter than the signature compares unequal, since substr clips to the available bytes.
bool is_compound_file(std::string_view bytes) { return bytes.substr(0, kSignature.size()) == kSignature; }

CompoundEntry read_compound_file(std::string_view bytes, const std::string& file_name) {
    InitLibrary();
    if (!is_compound_file(bytes)) Fail(file_name, "signature");
    // FALSE leaves the bytes owned by the caller, so they must outlive the parse; the returned
    // tree holds copies of every stream.
    GPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                              static_cast<gsf_off_t>(bytes.size()), FALSE));
    GError* error = nullptr;
    GPtr<GsfInfile> root(gsf_infile_msole_new(input.get(), &error));
    if (!root) {
        // The message is copied out before the GError is freed.
        const std::string what = error != nullptr ? error->message : "header";
        if (error != nullptr) g_error_free(error);
        Fail(file_name, what);
    }
    CompoundEntry tree;
    // The whole input length bounds the total of all stream sizes read during the walk.
    Reader reader{file_name, bytes.size()};
    reader.ReadStorage(root.get(), tree, 0);
    return tree;
}

std::string write_compound_file(const CompoundEntry& root) {
    InitLibrary();
    GPtr<GsfOutput> memory(gsf_output_memory_new());
    {
        // The outfile is closed and released inside this scope, before the memory output's bytes
        // are taken.
        GPtr<GsfOutfile> file(gsf_outfile_msole_new(memory.get()));
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(file.get()), root.class_id.data());
        WriteEntries(file.get(), root);
        gsf_output_close(GSF_OUTPUT(file.get()));
    }
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
    const gsf_off_t size = gsf_output_size(memory.get());
    // An empty or missing output gives an empty string rather than copying from a null pointer.
    return bytes != nullptr && size > 0
               ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size))
               : std::string();
}

}  // namespace platform::archive
