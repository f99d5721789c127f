// Version entries of modules, checked against binutils' readelf.

#include "platform/system/file_version_info.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "testsupport/testsupport.h"

namespace fv {
namespace {

TEST(FileVersionInfo, ReadsTheEntriesOfAModuleFile) {
    // VERSION_PROBE_PATH is the module built from version_probe.cpp with two entries.
    EXPECT_EQ(CFileVersionInfo::GetFileValue(VERSION_PROBE_PATH, "FileVersion"), "8.0.0.7");
    EXPECT_EQ(CFileVersionInfo::GetFileValue(VERSION_PROBE_PATH, "ProductName"), "Folivra");
    EXPECT_EQ(CFileVersionInfo::GetFileValue(VERSION_PROBE_PATH, "CompanyName"), "");
    // Only the text before the first '=' is compared, so a key with '=' in it matches nothing.
    EXPECT_EQ(CFileVersionInfo::GetFileValue(VERSION_PROBE_PATH, "FileVersion=8"), "");

    // readelf sees the same section and texts.
    const auto dump = testsupport::run({"readelf", "-p", ".orvane_version", VERSION_PROBE_PATH});
    EXPECT_NE(dump.out.find("FileVersion=8.0.0.7"), std::string::npos) << dump.out;
}

TEST(FileVersionInfo, FilesWithoutEntriesGiveEmptyValues) {
    testsupport::TempDir dir;
    // No ELF magic: the identification check fails.
    testsupport::write_file(dir / "text.dll", "MZ not an ELF file");
    // Only the four magic bytes, fewer than the 16 identification bytes, so the first read fails.
    testsupport::write_file(dir / "short",
                            "\x7f"
                            "ELF");
    std::string broken =
        "\x7f"
        "ELF\x02\x01\x01";
    // The 7 + 57 = 64 bytes fill an Elf64_Ehdr, but e_shentsize reads as 0xFFFF, not 64, so the
    // header is rejected.
    broken += std::string(57, '\xff');  // section table far outside the file
    testsupport::write_file(dir / "broken", broken);
    // A missing file fails at open. /bin/true is a valid ELF file without the version section.
    for (const std::string& path : {(dir / "text.dll").string(), (dir / "short").string(), (dir / "broken").string(),
                                    (dir / "missing").string(), std::string("/bin/true")})
        EXPECT_EQ(CFileVersionInfo::GetFileValue(path, "FileVersion"), "") << path;
}

TEST(FileVersionInfo, ModuleHandleLeadsToItsFile) {
    void* module = ::dlopen(VERSION_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    EXPECT_EQ(CFileVersionInfo::GetModuleValue(module, "FileVersion"), "8.0.0.7");
    // The handle resolves through the link map to the path the module was opened from.
    EXPECT_NE(CFileVersionInfo::GetModuleFileName(module).find("version_probe"), std::string::npos);
    ::dlclose(module);
    // The program itself carries no entries.
    EXPECT_EQ(CFileVersionInfo::GetModuleValue(nullptr, "FileVersion"), "");
    // A null handle falls back to /proc/self/exe, so a path is still found.
    EXPECT_FALSE(CFileVersionInfo::GetModuleFileName(nullptr).empty());
}

}  // namespace
}  // namespace fv
