/*
 * Reads the update server's settings from the registry and gives every transfer one UpdateServer.
 * A test override, kept in a function-local static, wins over the registry until it is cleared.
 * update_server and Update_Server_Configured both check that override first and only then call
 * Update_Server_Setting, which reads the registry again on every call. The two connect helpers
 * abort the client, set its mode (and, for support, timeout and TLS) and connect with their
 * account; the path helpers build server paths and local names, with update_final_file choosing a
 * folder by update_file_kind.
 */
#include "app/online/update_server.h"

#include "app/core/messages/dialogs.h"
#include "app/online/listing_rules.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"
#include "platform/registry/registry.h"

namespace orvane {
namespace {

// Created on first use and shared by every caller in the process, so a server set by one test
// stays in force until clear_update_server resets it.
std::optional<UpdateServer>& set_by_test() {
    static std::optional<UpdateServer> server;
    return server;
}

// A missing value reads as empty, and blanks and tabs are cut from both ends, so "  21\t" gives
// "21" and a value of only blanks counts as left out.
std::string setting(std::string_view name) {
    std::string text = platform::registry::get_string(Update_Server_Key, name).value_or(std::string());
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // The length runs to the last non-blank: for " ab " first is 1 and the last is 2, so substr(1,
    // 2) gives "ab".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void unreadable(std::string_view name, const std::string& text) {
    platform::log::write("online", std::string(Update_Server_Key) + " " + std::string(name) + " \"" + text +
                                       "\" cannot be read; the default is used");
}

// An empty folder gives the bare name, and a slash is added only when the folder lacks one: "Temp"
// and "Temp/" both give "Temp/a" for "a".
std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

// Without a Host nothing else is read, and the result is nullopt, whatever the other values hold.
std::optional<UpdateServer> Update_Server_Setting() {
    UpdateServer server;
    server.host = setting("Host");
    if (server.host.empty()) return std::nullopt;
    // The length and digit checks run before std::stol, so letters, signs or a long run of digits
    // never reach it; "0" or "70000" pass both checks but fail the range and keep port 21.
    if (const std::string port = setting("Port"); !port.empty()) {
        if (port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos && std::stol(port) >= 1 &&
            std::stol(port) <= 65535)
            server.port = std::stol(port);
        else
            unreadable("Port", port);
    }
    // An empty user keeps the default account name.
    if (std::string user = setting("UpdateUser"); !user.empty()) server.update_user = std::move(user);
    if (std::string user = setting("SupportUser"); !user.empty()) server.support_user = std::move(user);
    // A password may hold blanks at either end.
    if (auto password = platform::registry::get_string(Update_Server_Key, "Password"); password && !password->empty())
        server.password = *password;
    // Only "off" turns TLS off; "required" or an empty value keeps Required, and anything else is
    // logged and also keeps Required.
    if (const std::string tls = setting("SupportTls"); tls == "off")
        server.support_tls = platform::net::FtpClient::Tls::Off;
    else if (!tls.empty() && tls != "required")
        unreadable("SupportTls", tls);
    server.ca_file = setting("CaFile");
    return server;
}

UpdateServer update_server() {
    if (set_by_test()) return *set_by_test();
    return Update_Server_Setting().value_or(UpdateServer{});
}

void set_update_server(const UpdateServer& server) { set_by_test() = server; }
void clear_update_server() { set_by_test().reset(); }

// A test's server answers first, so the registry is read only when no test has set one.
bool Update_Server_Configured() { return set_by_test().has_value() || Update_Server_Setting().has_value(); }

bool Update_Server_Ready(QWidget* anchor, int placement) {
    if (Update_Server_Configured()) return true;
    platform::log::write("online", std::string("no update server is set up (") + Update_Server_Key + ", Host)");
    std::string message = No_Update_Server_Text;
    Err_Dialog_Show(message, anchor, placement);
    return false;
}

// The server is read at the moment of connecting, so a set_update_server made before this call is
// the one used.
void Connect_Update_Account(platform::net::FtpClient& ftp, long mode) {
    ftp.abort();
    ftp.set_mode(mode);
    const UpdateServer server = update_server();
    ftp.connect(server.host, server.update_user, server.password, "", server.port);
}

// The timeout and byte-for-byte mode are fixed here; only TLS, the CA file and the account come
// from the server settings.
void Connect_Support_Account(platform::net::FtpClient& ftp) {
    ftp.abort();
    ftp.set_timeout(std::chrono::seconds(10));
    ftp.set_mode(1);
    const UpdateServer server = update_server();
    ftp.set_tls(server.support_tls);
    ftp.set_ca_file(server.ca_file);
    ftp.connect(server.host, server.support_user, server.password, "", server.port);
}

// A folder is None whatever its name. The two exact names are checked before the extension, so
// orvane.exe is Main_Program rather than Related_Program, and data.mdb and olddata.mdb fall
// through to None.
UpdateFileKind update_file_kind(const std::string& name, bool folder) {
    if (folder) return UpdateFileKind::None;
    const std::string lowered = listing_name(name);
    if (lowered == "ken_all.lzh") return UpdateFileKind::Postal_Archive;
    if (lowered == "orvane.exe") return UpdateFileKind::Main_Program;
    const std::string kind = listing_kind(name);
    if (kind == "exe") return UpdateFileKind::Related_Program;
    if (kind == "fvf") return UpdateFileKind::Form_File;
    if (kind == "mdb" && lowered != "data.mdb" && lowered != "olddata.mdb") return UpdateFileKind::Database;
    return UpdateFileKind::None;
}

// For example, (1, 2, 3) gives "/News/1_2_3.txt".
std::string version_notes_path(int major, int minor, int revision) {
    return "/News/" + std::to_string(major) + "_" + std::to_string(minor) + "_" + std::to_string(revision) + ".txt";
}

std::string user_information_path(const std::string& member_code) { return "/User/" + member_code + ".txt"; }

// For example, (true, "01234") gives "/Upload/olddata01234.mdb".
std::string support_upload_path(bool old_data, const std::string& member_code) {
    return std::string("/Upload/") + (old_data ? "olddata" : "data") + member_code + ".mdb";
}

std::string support_download_path(bool old_data, const std::string& member_code) {
    return std::string("/Download/") + (old_data ? "olddata" : "data") + member_code + ".mdb";
}

std::string update_temp_file(const std::string& temp_folder, const std::string& listed_name) {
    return joined(temp_folder, listed_name);
}

// For a program folder "/p", "Main.fvf" gives "/p/Folivra/Format/Main.fvf"; the main program, the
// postal archive and None kinds give an empty string.
std::string update_final_file(const std::string& program_folder, const std::string& listed_name) {
    switch (update_file_kind(listed_name)) {
    case UpdateFileKind::Form_File: return joined(joined(program_folder, "Folivra/Format"), listed_name);
    case UpdateFileKind::Database: return joined(joined(program_folder, "DataBase"), listed_name);
    case UpdateFileKind::Related_Program: return joined(program_folder, listed_name);
    default: return {};
    }
}

// joined adds no second slash, so a root of "/" gives "/ken_all.lzh".
std::string postal_archive_file(const std::string& drive_root) { return joined(drive_root, "ken_all.lzh"); }

}  // namespace orvane
