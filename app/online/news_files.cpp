#include "app/online/news_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "app/online/delimited_text.h"
#include "app/online/update_server.h"
#include "platform/log/log.h"
#include "platform/net/ftp.h"

namespace orvane {
namespace {

std::string version_name(int major, int minor, int revision) {
    return std::to_string(major) + "_" + std::to_string(minor) + "_" + std::to_string(revision) + ".txt";
}

}  // namespace

NewsFiles news_files(const std::filesystem::path& temp_folder, int major, int minor, int revision) {
    return {temp_folder / version_name(major, minor, revision), temp_folder / "News.txt"};
}

void fetch_news_files(const NewsFiles& files, int major, int minor, int revision, std::chrono::milliseconds limit) {
    std::error_code ignored;
    std::filesystem::remove(files.notes, ignored);
    std::filesystem::remove(files.news, ignored);
    if (!Update_Server_Configured()) {
        platform::log::write("F_System", "news: no update server is set up");
        return;
    }
    const UpdateServer server = update_server();
    platform::net::FtpClient ftp;
    ftp.set_timeout(limit);
    ftp.set_deadline(std::chrono::steady_clock::now() + limit);
    ftp.set_mode(1);
    try {
        ftp.connect(server.host, server.update_user, server.password, "", server.port);
    } catch (const platform::net::FtpError& e) {
        platform::log::write("F_System", "news: " + std::string(e.what()));
        return;
    }
    // Each file on its own: missing notes do not keep the news away.
    const std::pair<std::string, std::filesystem::path> transfers[] = {
        {version_notes_path(major, minor, revision), files.notes}, {News_Path, files.news}};
    for (const auto& [remote, local] : transfers) {
        try {
            if (ftp.state() != platform::net::FtpClient::State::Ready) break;
            ftp.get(remote, local);
        } catch (const platform::net::FtpError& e) {
            platform::log::write("F_System", "news: " + std::string(e.what()));
        }
    }
    ftp.quit();
}

std::optional<std::string> read_news_file(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return read_delimited_text(std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace orvane
