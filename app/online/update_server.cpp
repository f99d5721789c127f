#include "app/online/update_server.h"

#include "app/online/listing_rules.h"
#include "platform/net/ftp.h"

namespace orvane {
namespace {

UpdateServer& current() {
    static UpdateServer server;
    return server;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

const UpdateServer& update_server() { return current(); }
void set_update_server(const UpdateServer& server) { current() = server; }

void Connect_Update_Account(platform::net::FtpClient& ftp, long mode) {
    ftp.abort();
    ftp.set_mode(mode);
    const UpdateServer& server = update_server();
    ftp.connect(server.host, server.update_user, server.password, "", server.port);
}

void Connect_Support_Account(platform::net::FtpClient& ftp) {
    ftp.abort();
    ftp.set_timeout(std::chrono::seconds(10));
    ftp.set_mode(1);
    const UpdateServer& server = update_server();
    ftp.set_tls(server.support_tls);
    ftp.set_ca_file(server.ca_file);
    ftp.connect(server.host, server.support_user, server.password, "", server.port);
}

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

std::string version_notes_path(int major, int minor, int revision) {
    return "/News/" + std::to_string(major) + "_" + std::to_string(minor) + "_" + std::to_string(revision) + ".txt";
}

std::string user_information_path(const std::string& member_code) { return "/User/" + member_code + ".txt"; }

std::string support_upload_path(bool old_data, const std::string& member_code) {
    return std::string("/Upload/") + (old_data ? "olddata" : "data") + member_code + ".mdb";
}

std::string support_download_path(bool old_data, const std::string& member_code) {
    return std::string("/Download/") + (old_data ? "olddata" : "data") + member_code + ".mdb";
}

std::string update_temp_file(const std::string& temp_folder, const std::string& listed_name) {
    return joined(temp_folder, listed_name);
}

std::string update_final_file(const std::string& program_folder, const std::string& listed_name) {
    switch (update_file_kind(listed_name)) {
    case UpdateFileKind::Form_File: return joined(joined(program_folder, "Folivra/Format"), listed_name);
    case UpdateFileKind::Database: return joined(joined(program_folder, "DataBase"), listed_name);
    case UpdateFileKind::Related_Program: return joined(program_folder, listed_name);
    default: return {};
    }
}

std::string postal_archive_file(const std::string& drive_root) { return joined(drive_root, "ken_all.lzh"); }

}  // namespace orvane
