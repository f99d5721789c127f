/*
 * Maps registry key paths onto INI files: resolve picks the hive file and the section below the
 * root, and each key is the section of that name. Reads load the whole file with no lock. Writes
 * go through modify, which takes an exclusive lock on a sibling lock file, loads the hive, applies
 * the change, writes a temporary file with the hive's mode and renames it over the hive. Strings
 * are stored quoted, 32-bit values as dword: and eight hex digits, and value names quoted, with @
 * for the empty name.
 */
#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/registry/ini_file.h"

namespace platform::registry {
namespace {

namespace fs = std::filesystem;

// Where a key lives: the hive file, the section name, and the mode a write gives the file.
struct KeyPath {
    fs::path file;
    std::string sub;  // path below the root, without leading or trailing '\'
    // The user's hive holds secrets (the mail password among them), so only
    // its owner may read it; the machine hive stays readable by everyone.
    mode_t mode = 0644;
};

std::string trim_backslashes(std::string_view s) {
    while (!s.empty() && s.front() == '\\') s.remove_prefix(1);
    while (!s.empty() && s.back() == '\\') s.remove_suffix(1);
    return std::string(s);
}

fs::path env_dir(const char* var, const fs::path& fallback) {
    const char* v = std::getenv(var);
    // An unset or empty variable gives the fallback; of a colon-separated list only the first
    // entry is used, and an empty first entry, as in :/etc/xdg, also gives the fallback.
    if (v == nullptr || *v == '\0') return fallback;
    std::string s(v);
    if (std::size_t colon = s.find(':'); colon != std::string::npos) s.resize(colon);
    return s.empty() ? fallback : fs::path(s);
}

fs::path user_file() {
    const char* home = std::getenv("HOME");
    fs::path fallback = fs::path(home ? home : "/tmp") / ".config";
    return env_dir("XDG_CONFIG_HOME", fallback) / "orvane" / "registry.ini";
}

fs::path machine_file() { return env_dir("XDG_CONFIG_DIRS", "/etc/xdg") / "orvane" / "registry.ini"; }

KeyPath resolve(std::string_view key) {
    // The root is everything before the first backslash, matched case-insensitively in long or
    // short form; a key with no backslash is the root itself, with an empty section name.
    std::size_t sep = key.find('\\');
    std::string_view root = key.substr(0, sep);
    std::string rest = sep == std::string_view::npos ? std::string{} : trim_backslashes(key.substr(sep + 1));
    if (iequals(root, "HKEY_CURRENT_USER") || iequals(root, "HKCU")) return {user_file(), rest, 0600};
    if (iequals(root, "HKEY_LOCAL_MACHINE") || iequals(root, "HKLM")) return {machine_file(), rest, 0644};
    // Classes keys share the user hive and its private mode, under Software\Classes.
    if (iequals(root, "HKEY_CLASSES_ROOT") || iequals(root, "HKCR"))
        return {user_file(), rest.empty() ? "Software\\Classes" : "Software\\Classes\\" + rest, 0600};
    throw RegistryError("unknown registry root in key \"" + std::string(key) + "\"");
}

std::string quote(std::string_view s) {
    std::string out = "\"";
    // Escapes backslash, quote, CR, LF and NUL, so a value never splits a line and unquote returns
    // the same bytes: a"b is stored as "a\"b".
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out += c;
        }
    }
    return out + '"';
}

// Reads a quoted string; nothing when the text is not one.
std::optional<std::string> unquote(std::string_view s) {
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        // An escape is read only when the backslash is not the last character before the closing
        // quote; n, r and 0 map back to control characters, and any other escaped character stands
        // for itself.
        if (c == '\\' && i + 2 < s.size()) {
            char e = s[++i];
            out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == '0' ? '\0' : e;
        } else {
            out += c;
        }
    }
    return out;
}

// The empty name, the key's default value, is stored as @; every other name is quoted, so it may
// hold '=' or start with '['.
std::string encode_name(std::string_view name) { return name.empty() ? "@" : quote(name); }

std::string decode_name(std::string_view raw) {
    if (raw == "@") return {};
    // A raw name that is not quoted, as a hand-edited file may hold, is used as it stands.
    return unquote(raw).value_or(std::string(raw));
}

IniFile load(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing or unreadable hive reads as empty, so every read from it gives nothing.
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return IniFile::parse(ss.str());
}

const IniValue* find_value(const IniSection* section, std::string_view name) {
    if (section == nullptr) return nullptr;
    for (const IniValue& v : section->values)
        if (iequals(decode_name(v.name), name)) return &v;
    return nullptr;
}

bool is_same_or_below(std::string_view section, std::string_view key) {
    // Matches the key itself and the sections below it: for key A\B, A\B\C matches but A\BB does
    // not, because the character after the prefix must be a backslash.
    return iequals(section, key) ||
           (section.size() > key.size() && section[key.size()] == '\\' && iequals(section.substr(0, key.size()), key));
}

// Writes `text` to a new file with exactly `mode` (whatever the umask allows
// more) so a private hive is never readable by others, not even briefly.
void write_new_file(const fs::path& path, const std::string& text, mode_t mode) {
    // open applies the umask to mode, so fchmod then sets the mode exactly; without it, a umask of
    // 077 would turn the machine hive into 0600.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) throw RegistryError("cannot write registry file " + path.string());
    bool ok = ::fchmod(fd, mode) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // write may take only part of the text or be interrupted; the loop resumes after EINTR and
        // counts a zero or negative return as failure.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        std::error_code ec;
        fs::remove(path, ec);
        throw RegistryError("cannot write registry file " + path.string());
    }
}

// Runs `change` on the hive file under an exclusive lock and replaces the file
// atomically, so concurrent writers in other processes are serialised and a
// reader never sees half a file.
template <typename Change>
void modify(const KeyPath& kp, Change change) {
    const fs::path& file = kp.file;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path lock_path = file;
    lock_path += ".lock";
    // The lock is on a file of its own because the hive is replaced by rename, and a lock held on
    // the replaced file would not stop the next writer.
    int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw RegistryError("cannot open registry lock " + lock_path.string());
    ::flock(fd, LOCK_EX);
    try {
        // The hive is loaded under the lock, so the change is made to the latest file and values
        // another process wrote just before are kept.
        IniFile ini = load(file);
        change(ini);
        fs::path tmp = file;
        // The process id keeps the temporaries of different processes apart; a rename within one
        // folder replaces the hive in one step.
        tmp += ".tmp" + std::to_string(::getpid());
        write_new_file(tmp, ini.serialise(), kp.mode);
        fs::rename(tmp, file, ec);
        if (ec) {
            fs::remove(tmp);
            throw RegistryError("cannot replace registry file " + file.string() + ": " + ec.message());
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void create_parents(IniFile& ini, const std::string& sub) {
    // Adds each ancestor before the key itself and leaves existing sections as they are: for A\B\C
    // it adds A, A\B and A\B\C. An empty sub adds the empty-named section, which holds values
    // written on a root.
    for (std::size_t pos = sub.find('\\'); pos != std::string::npos; pos = sub.find('\\', pos + 1))
        ini.find_or_add(std::string_view(sub).substr(0, pos));
    ini.find_or_add(sub);
}

void set_raw(std::string_view key, std::string_view name, std::string raw) {
    KeyPath kp = resolve(key);
    modify(kp, [&](IniFile& ini) {
        create_parents(ini, kp.sub);
        // create_parents has just ensured this section, so find cannot return null here.
        IniSection& s = *ini.find(kp.sub);
        for (IniValue& v : s.values) {
            if (iequals(decode_name(v.name), name)) {
                // An existing value keeps its stored spelling; only its raw text is replaced.
                v.value = raw;
                return;
            }
        }
        s.values.push_back({encode_name(name), raw});
    });
}

std::optional<std::string> get_raw(std::string_view key, std::string_view name) {
    KeyPath kp = resolve(key);
    IniFile ini = load(kp.file);
    const IniValue* v = find_value(ini.find(kp.sub), name);
    if (v == nullptr) return std::nullopt;
    return v->value;
}

}  // namespace

std::optional<std::string> get_string(std::string_view key, std::string_view name) {
    std::optional<std::string> raw = get_raw(key, name);
    // Only quoted raw text is a string, so a dword value reads as missing.
    return raw ? unquote(*raw) : std::nullopt;
}

std::optional<std::uint32_t> get_dword(std::string_view key, std::string_view name) {
    std::optional<std::string> raw = get_raw(key, name);
    // The text after dword: must be hex that stoul consumes to its end and that fits in 32 bits;
    // anything else reads as missing, including the cases where stoul throws.
    if (!raw || raw->rfind("dword:", 0) != 0) return std::nullopt;
    try {
        std::size_t used = 0;
        unsigned long v = std::stoul(raw->substr(6), &used, 16);
        if (used != raw->size() - 6 || v > 0xFFFFFFFFul) return std::nullopt;
        return static_cast<std::uint32_t>(v);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void set_string(std::string_view key, std::string_view name, std::string_view value) {
    set_raw(key, name, quote(value));
}

void set_dword(std::string_view key, std::string_view name, std::uint32_t value) {
    char buf[16];
    // Always at least eight lowercase digits: 10 is stored as dword:0000000a, and 0xDEADBEEF as
    // dword:deadbeef.
    std::snprintf(buf, sizeof buf, "%08x", value);
    set_raw(key, name, std::string("dword:") + buf);
}

bool key_exists(std::string_view key) {
    KeyPath kp = resolve(key);
    // A root always exists, even before its hive file does.
    if (kp.sub.empty()) return true;
    return load(kp.file).find(kp.sub) != nullptr;
}

void create_key(std::string_view key) {
    KeyPath kp = resolve(key);
    if (kp.sub.empty()) return;
    modify(kp, [&](IniFile& ini) { create_parents(ini, kp.sub); });
}

void delete_value(std::string_view key, std::string_view name) {
    KeyPath kp = resolve(key);
    // A missing key returns here, before modify would create the folder, the lock file and a
    // rewritten hive.
    if (!key_exists(key)) return;
    modify(kp, [&](IniFile& ini) {
        if (IniSection* s = ini.find(kp.sub))
            std::erase_if(s->values, [&](const IniValue& v) { return iequals(decode_name(v.name), name); });
    });
}

void delete_key(std::string_view key) {
    KeyPath kp = resolve(key);
    if (kp.sub.empty()) throw RegistryError("a registry root cannot be deleted");
    if (!key_exists(key)) return;
    modify(kp, [&](IniFile& ini) { ini.erase_if(is_same_or_below, kp.sub); });
}

std::vector<std::string> value_names(std::string_view key) {
    KeyPath kp = resolve(key);
    IniFile ini = load(kp.file);
    std::vector<std::string> names;
    if (const IniSection* s = ini.find(kp.sub))
        for (const IniValue& v : s->values) names.push_back(decode_name(v.name));
    return names;
}

std::vector<std::string> subkey_names(std::string_view key) {
    KeyPath kp = resolve(key);
    IniFile ini = load(kp.file);
    std::vector<std::string> names;
    for (const IniSection& s : ini.sections()) {
        std::string_view name = s.name;
        if (!kp.sub.empty()) {
            // Only direct children count: below Software, Software\Nadrel gives Nadrel, while
            // Software\Nadrel\Orvanis100 is skipped. For a root, every non-empty section without a
            // backslash counts.
            if (!is_same_or_below(name, kp.sub) || name.size() == kp.sub.size()) continue;
            name.remove_prefix(kp.sub.size() + 1);
        }
        if (name.find('\\') == std::string_view::npos && !name.empty()) names.emplace_back(name);
    }
    return names;
}

// Only resolves the key: the file need not exist, and an unknown root throws.
std::filesystem::path file_of(std::string_view key) { return resolve(key).file; }

}  // namespace platform::registry
