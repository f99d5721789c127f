/*
 * Takes one named member out of an LHA archive through liblhasa. The input stream and the reader
 * are freed by their deleters on every exit. The first member whose lowered name matches is
 * unpacked under a temporary name carrying the process tag. It is then checked against its header
 * length, held, and only then renamed over the target. Any failure throws Lha_Error.
 */
#include "app/online/lha_extract.h"

#include <lhasa.h>

#include <memory>
#include <string_view>
#include <system_error>

#include "app/online/listing_rules.h"
#include "platform/lock/process_tag.h"

namespace orvane {
namespace fs = std::filesystem;

namespace {

// The postal-code file is some 12 MB; an archive that unpacks to far more
// is no postal-code archive.
constexpr std::size_t Largest_Member = 512u << 20;

struct Stream_Free {
    void operator()(LHAInputStream* s) const { lha_input_stream_free(s); }
};
struct Reader_Free {
    void operator()(LHAReader* r) const { lha_reader_free(r); }
};

}  // namespace

platform::lock::FileHold Lha_Extract(const fs::path& archive, const std::string& member, const fs::path& target) {
    std::string name = archive.string();
    // liblhasa takes a non-const char*, so the path is first copied into a modifiable string.
    std::unique_ptr<LHAInputStream, Stream_Free> stream(lha_input_stream_from(name.data()));
    if (!stream) throw Lha_Error(archive.string() + " を開けません");
    std::unique_ptr<LHAReader, Reader_Free> reader(lha_reader_new(stream.get()));
    if (!reader) throw Lha_Error(archive.string() + " を読めません");

    const std::string wanted = listing_name(member);
    while (LHAFileHeader* header = lha_reader_next_file(reader.get())) {
        if (!header->filename || header->symlink_target) continue;  // folders and links
        if (listing_name(header->filename) != wanted) continue;
        if (header->length > Largest_Member)
            throw Lha_Error(std::string(header->filename) + " が大きすぎます（" + std::to_string(header->length) +
                            " バイト）");
        fs::path partial = target;
        partial += ".part" + platform::lock::process_tag();
        std::error_code ec;
        // Clears any earlier partial file under this tag before extracting.
        fs::remove(partial, ec);
        std::string partial_name = partial.string();
        const bool extracted = lha_reader_extract(reader.get(), partial_name.data(), nullptr, nullptr) != 0;
        // A zero result from the extract (a checksum mismatch) or a size that differs from the
        // header length counts as incomplete; a size that cannot be read does too, through ec.
        const bool whole = extracted && fs::file_size(partial, ec) == header->length && !ec;
        // The library makes the file anew by its name: it is held once
        // written, before it is renamed.
        platform::lock::FileHold hold;
        try {
            if (whole) hold = platform::lock::FileHold(partial);
        } catch (const std::system_error& e) {
            ec = e.code();
        }
        // The rename runs only on a complete, held file; if the hold or the rename fails, ec sends
        // the file into the removal below with the "cannot write" message.
        if (whole && !ec) fs::rename(partial, target, ec);
        if (!whole || ec) {
            fs::remove(partial, ec);
            throw Lha_Error(archive.string() + " の " + header->filename +
                            (whole ? " を書き込めません" : " が壊れています（チェックサムが合いません）"));
        }
        // The hold goes to the caller, so the target stays held until the caller lets it go.
        return hold;
    }
    // Reached when the archive ends without a member of that name.
    throw Lha_Error(archive.string() + " に " + member + " がありません");
}

}  // namespace orvane
