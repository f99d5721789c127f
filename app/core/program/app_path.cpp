#include "app/core/program/app_path.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>

#include "app/core/messages/dialogs.h"
#include "app/core/program/program_folder.h"
#include "app/core/program/program_version.h"
#include "platform/log/log.h"
#include "platform/registry/registry.h"

namespace orvane {
namespace fs = std::filesystem;
namespace reg = platform::registry;

namespace {

void note_lost(std::string_view place, const std::exception& e) {
    platform::log::write("app_path", std::string(place) + ": " + e.what());
}

std::optional<std::string> read_value(std::string_view name) {
    try {
        std::optional<std::string> value = reg::get_string(App_Key, name);
        if (value) value->erase(std::min(value->find('\0'), value->size()));
        return value;
    } catch (const reg::RegistryError& e) {
        note_lost("GetAppPath", e);
        return std::nullopt;
    }
}

void write_value(std::string_view place, std::string_view name, std::string_view value) {
    try {
        reg::create_key(Maker_Key);
        reg::set_string(App_Key, name, value);
    } catch (const reg::RegistryError& e) {
        note_lost(place, e);
    }
}

// A value of a desktop entry's Exec key: the program as one quoted
// argument. Inside the quotes ", `, $ and \ are escaped with a backslash;
// the key's string escaping then doubles every backslash; % is a field code
// unless doubled.
std::string exec_value(const std::string& program) {
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '%')
            value += "%%";
        else
            value += c;
    }
    return value;
}

// The key's string escaping alone (the working folder is not an argument).
std::string string_value(const std::string& text) {
    std::string value;
    for (char c : text) value += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return value;
}

bool has_control_character(const std::string& text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Written beside the target and renamed over it, so the session never
// reads half an entry.
void write_entry(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    fs::path tmp = file;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, file);
}

}  // namespace

void SetAppPath(std::string_view value, std::string_view name) {
    try {
        write_value("SetAppPath", name, value);
    } catch (...) {
        Fatal_Error("SetAppPath");
    }
}

std::string GetAppPath(std::string_view name) {
    try {
        return read_value(name).value_or("");
    } catch (...) {
        Fatal_Error("GetAppPath");
    }
}

std::string Ver_Write() {
    try {
        const std::string running = App_Version_Text();
        const std::optional<std::string> stored = read_value("Ver");
        if (stored && *stored == running) return "";
        write_value("Ver_Write", "Ver", running);
        return stored.value_or("");
    } catch (...) {
        Fatal_Error("Ver_Write");
    }
}

fs::path Run_Once_Entry() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    // A relative XDG_CONFIG_HOME does not count (XDG base directories).
    if (config && *config && fs::path(config).is_absolute()) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home ? home : "") / ".config";
    }
    return base / "autostart" / "Orvane-RunMyApp.desktop";
}

void SetAppShell() {
    try {
        const std::string folder = Program_Folder();
        const std::string shell = Path_Join(folder, "OrvaneShell");
        if (has_control_character(shell)) {
            // A desktop entry cannot hold such a path; the update then waits
            // for the shell to be started by hand.
            platform::log::write("app_path",
                                 "SetAppShell: the program folder's path cannot go into an autostart entry");
            return;
        }
        const std::string entry =
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=OrvaneShell\n"
            "Comment=Finishes the update of Orvane\n"
            "Exec=" +
            exec_value(shell) +
            "\n"
            "Path=" +
            string_value(folder) +
            "\n"
            "Terminal=false\n"
            "NoDisplay=true\n"
            "X-GNOME-Autostart-enabled=true\n";
        try {
            write_entry(Run_Once_Entry(), entry);
        } catch (const fs::filesystem_error& e) {
            note_lost("SetAppShell", e);
        } catch (const std::runtime_error& e) {
            note_lost("SetAppShell", e);
        }
    } catch (...) {
        Fatal_Error("SetAppShell");
    }
}

}  // namespace orvane
