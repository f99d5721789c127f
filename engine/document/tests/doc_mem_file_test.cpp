// The document's data stream behaves as one file whether its bytes are in
// memory or have moved to the temporary file, including across the move.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>

#include <csignal>

#include <string>

#include "engine/document/buffers/doc_mem_file.h"
#include "platform/archive/memory_file.h"

namespace fv {
namespace {

using Origin = platform::archive::File::Origin;

std::string Pattern(std::size_t size, char seed) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + i * 7);
    return s;
}

// The process may write files of at most `bytes` while it lives, as under a
// quota: a write beyond fails with EFBIG instead of the signal that would end
// the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

int OpenFiles() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

// The same writes, seeks and reads on the stream and on a plain memory file.
TEST(DocMemFile, ActsAsOneFileBeforeAndAfterItsBytesMove) {
    const int files_before = OpenFiles();
    for (const std::uint64_t spill_at : {std::uint64_t{1} << 40, std::uint64_t{1000}}) {
        CDocMemFile stream(spill_at);
        platform::archive::MemoryFile reference;
        auto both = [&](auto&& step) {
            step(static_cast<platform::archive::File&>(stream));
            step(static_cast<platform::archive::File&>(reference));
        };
        const std::string first = Pattern(900, 'a'), second = Pattern(700, 'k'), patch = Pattern(300, 'z');
        both([&](auto& f) { f.write(first.data(), first.size()); });    // still in memory
        both([&](auto& f) { f.write(second.data(), second.size()); });  // crosses the limit
        both([&](auto& f) {
            f.seek(800, Origin::begin);  // overwrites across the old end of the first block
            f.write(patch.data(), patch.size());
        });
        both([&](auto& f) {
            f.seek(100, Origin::end);  // a gap reads as zeros
            f.write("end", 3);
        });
        EXPECT_EQ(stream.Spilled(), spill_at == 1000);
        EXPECT_EQ(stream.length(), reference.length());
        EXPECT_EQ(stream.position(), reference.position());
        EXPECT_EQ(stream.Bytes(), std::string(reference.view()));

        std::string read_back(500, '\0');
        stream.seek(750, Origin::begin);
        ASSERT_EQ(stream.read(read_back.data(), read_back.size()), 500u);
        EXPECT_EQ(read_back, std::string(reference.view().substr(750, 500)));
        stream.seek(-2, Origin::end);
        EXPECT_EQ(stream.read(read_back.data(), 10), 2u);
        EXPECT_THROW(stream.seek(-1, Origin::begin), platform::archive::FileException);

        stream.Release();
        EXPECT_EQ(stream.length(), 0u);
        EXPECT_EQ(stream.position(), 0u);
        EXPECT_FALSE(stream.Spilled());
        stream.write("x", 1);
        EXPECT_EQ(stream.Bytes(), "x");
    }
    // The temporary file closes with the stream.
    EXPECT_EQ(OpenFiles(), files_before);
}

// A write the temporary file takes only in part (here a file-size limit
// of 16 KiB, as a full disk would) fails and is taken back whole: length,
// position and bytes are those before it, the bytes it put past the end do
// not show up in a later gap, and writing goes on from there.
TEST(DocMemFile, AFailedWriteLeavesTheStreamAsItWasBefore) {
    const std::string first = Pattern(4000, 'a'), more = Pattern(16000, 'k');
    FileSizeLimit limit(16384);
    CDocMemFile stream(1000);
    stream.write(first.data(), first.size());
    ASSERT_TRUE(stream.Spilled());

    EXPECT_THROW(stream.write(more.data(), more.size()), platform::archive::FileException);
    EXPECT_EQ(stream.length(), 4000u);
    EXPECT_EQ(stream.position(), 4000u);
    EXPECT_TRUE(stream.Bytes() == first) << "the bytes before the write";

    stream.seek(100, Origin::end);
    stream.write("end", 3);
    EXPECT_EQ(stream.length(), 4103u);
    EXPECT_EQ(stream.position(), 4103u);
    EXPECT_TRUE(stream.Bytes() == first + std::string(100, '\0') + "end") << "the gap reads as zeros";
}

}  // namespace
}  // namespace fv
