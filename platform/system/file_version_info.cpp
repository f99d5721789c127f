/*
 * Reads a module's "key=value" version entries straight from its ELF file, without loading it.
 * VersionSection checks the identification bytes and picks the 32- or 64-bit header types for
 * FindSection. FindSection walks the section header table and the section-name table and returns
 * the raw bytes of the version section. GetFileValue scans those bytes for a key, and
 * GetModuleValue first turns a dlopen handle into a path. Any failure along the way ends in an
 * empty value.
 */
#include "platform/system/file_version_info.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <vector>

namespace fv {
namespace {

// An open file read by position; every read is checked against its size.
class ElfFile {
public:
    // fd_ stays negative when open fails, so every later Read returns false and a missing file
    // reads like one without entries.
    explicit ElfFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ElfFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ElfFile(const ElfFile&) = delete;
    ElfFile& operator=(const ElfFile&) = delete;

    bool Read(std::uint64_t offset, void* out, std::size_t size) const {
        // Requests above 1 << 26 bytes (64 MiB) are refused. pread may return fewer bytes than
        // asked, so the loop goes on from where it stopped. A return of 0 at end of file, or -1 on
        // error, fails the whole read, so a range past the file's end never succeeds.
        if (fd_ < 0 || size > (1u << 26)) return false;
        auto* p = static_cast<char*>(out);
        while (size > 0) {
            const ssize_t n = ::pread(fd_, p, size, static_cast<off_t>(offset));
            if (n <= 0) return false;
            p += n;
            offset += static_cast<std::uint64_t>(n);
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    std::optional<std::string> ReadBytes(std::uint64_t offset, std::uint64_t size) const {
        // The limit is checked on the 64-bit size before it is narrowed to size_t.
        if (size > (1u << 26)) return std::nullopt;  // no version section is that large
        std::string bytes(static_cast<std::size_t>(size), '\0');
        if (!Read(offset, bytes.data(), bytes.size())) return std::nullopt;
        return bytes;
    }

private:
    int fd_;
};

struct Section {
    std::uint32_t name;
    std::uint64_t offset;
    std::uint64_t size;
};

// The section headers of a little-endian ELF file of either class.
template <typename Ehdr, typename Shdr>
std::optional<std::string> FindSection(const ElfFile& file, std::string_view wanted) {
    Ehdr header{};
    if (!file.Read(0, &header, sizeof header)) return std::nullopt;
    // The header is used only when its entry size matches the Shdr being read into and the
    // name-table index lies inside the table.
    if (header.e_shentsize != sizeof(Shdr) || header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum)
        return std::nullopt;
    std::vector<Shdr> sections(header.e_shnum);
    if (!file.Read(header.e_shoff, sections.data(), sections.size() * sizeof(Shdr))) return std::nullopt;
    const Shdr& names_header = sections[header.e_shstrndx];
    const auto names = file.ReadBytes(names_header.sh_offset, names_header.sh_size);
    if (!names) return std::nullopt;
    for (const Shdr& s : sections) {
        // A name offset outside the table is skipped, as is a NOBITS section, which has no bytes
        // in the file.
        if (s.sh_name >= names->size() || s.sh_type == SHT_NOBITS) continue;
        const std::string_view name(names->c_str() + s.sh_name);  // names is NUL-terminated by its last byte
        // The name must end at a NUL inside the table, not at the string's own terminator. With a
        // 10-byte table, a name at offset 5 of length 5 gives 10 >= 10 and is skipped.
        if (s.sh_name + name.size() >= names->size()) continue;
        if (name == wanted) return file.ReadBytes(s.sh_offset, s.sh_size);
    }
    return std::nullopt;
}

std::optional<std::string> VersionSection(const std::string& path) {
    ElfFile file(path);
    unsigned char ident[EI_NIDENT];
    if (!file.Read(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0) return std::nullopt;
    // The headers are read into the host's structs as they are, so only little-endian files are
    // accepted.
    if (ident[EI_DATA] != ELFDATA2LSB) return std::nullopt;
    if (ident[EI_CLASS] == ELFCLASS64) return FindSection<Elf64_Ehdr, Elf64_Shdr>(file, CFileVersionInfo::kSectionName);
    if (ident[EI_CLASS] == ELFCLASS32) return FindSection<Elf32_Ehdr, Elf32_Shdr>(file, CFileVersionInfo::kSectionName);
    return std::nullopt;
}

}  // namespace

std::string CFileVersionInfo::GetFileValue(const std::string& path, std::string_view key) {
    const auto section = VersionSection(path);
    if (!section) return {};
    // Entries may be padded by the linker: skip empty ones.
    for (std::size_t at = 0; at < section->size();) {
        std::size_t end = section->find('\0', at);
        if (end == std::string::npos) end = section->size();
        const std::string_view entry(section->data() + at, end - at);
        // Only the text before the first '=' is compared with the key, so a value may itself
        // contain '='. An empty padding entry has no '=' and is passed over. The first matching
        // entry wins.
        const std::size_t equals = entry.find('=');
        if (equals != std::string_view::npos && entry.substr(0, equals) == key)
            return std::string(entry.substr(equals + 1));
        at = end + 1;
    }
    return {};
}

std::string CFileVersionInfo::GetModuleFileName(void* module) {
    if (module != nullptr) {
        link_map* map = nullptr;
        // The main program's link-map entry has an empty l_name, so a handle to it falls through
        // to /proc/self/exe, as a null handle does.
        if (::dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr &&
            map->l_name[0] != '\0')
            return map->l_name;
    }
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink writes no terminating NUL, so n gives the length; a failure returns "".
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string CFileVersionInfo::GetModuleValue(void* module, std::string_view key) {
    const std::string file = GetModuleFileName(module);
    return file.empty() ? std::string() : GetFileValue(file, key);
}

}  // namespace fv
