#pragma once
// The maker's support desk played on loopback for the inquiry mail and the
// support transfer: an SMTP server (aiosmtpd) set up as the installation's
// mail account, and the support account's FTP server (pyftpdlib over TLS,
// with a certificate made by the test, logging every command it receives).
// The settings screen stand-in gets the support buttons and the cover over
// them; the shop's settings row holds member code 12345. A scripted user
// answers every dialog, box and compose window, recording what it saw.

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

#include "app/core/program/settings.h"
#include "app/core/records/system_records.h"
#include "app/online/program_mail.h"
#include "app/online/support_transfer.h"
#include "app/online/tests/online_fixture.h"
#include "platform/registry/registry.h"
#include "testsupport/tls_certificate.h"

namespace support_test {

using namespace online_test;

inline fs::path net_test_file(const char* name) { return fs::path(ORVANE_SOURCE_DIR) / "platform/net/tests" / name; }

class SupportTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        for (const char* name : {"S4", "S8", "S9"}) pf::name_control(new QPushButton(name, screen), name);
        cover = new QWidget(screen);
        pf::name_control(cover, "Tobira");
        pf::name_control(new QPushButton("OPEN", cover), "BOPEN");
        orvane::System_Table_Create();
        sql(orvane::Data_Mdb_Path, "UPDATE M_SYSTEM SET MECD = '12345';");
        orvane::System_Load();
        fs::create_directories(support_root / "Upload");
        fs::create_directories(support_root / "Download");
    }

    void TearDown() override {
        smtp.reset();
        support.reset();
        OnlineTest::TearDown();
    }

    // The SMTP server (options of smtp_peer.py), set up as the mail account.
    void start_mail_server(const std::vector<std::string>& options = {}) {
        smtp.reset();
        fs::create_directories(mail_dir);
        fs::remove(mail_dir / "port");
        std::vector<std::string> args{mail_dir.string()};
        args.insert(args.end(), options.begin(), options.end());
        smtp.emplace(testsupport::python_command(net_test_file("smtp_peer.py"), args), mail_dir / "peer.log");
        ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(mail_dir / "port") || smtp->ended(); }));
        ASSERT_TRUE(fs::exists(mail_dir / "port")) << testsupport::read_file(mail_dir / "peer.log");
        namespace reg = platform::registry;
        reg::set_string(orvane::Mail_Key, "Server", "127.0.0.1");
        reg::set_string(orvane::Mail_Key, "Port", testsupport::read_file(mail_dir / "port"));
        reg::set_string(orvane::Mail_Key, "Security", "none");
        reg::set_string(orvane::Mail_Key, "From", "shop@example.jp");
    }

    // The support account's server over TLS (options of ftp_peer.py).
    void start_support_server(const std::vector<std::string>& options = {}, bool tls = true) {
        support.reset();
        fs::create_directories(ftp_dir);
        fs::remove(ftp_dir / "port");
        std::vector<std::string> args{ftp_dir.string(), support_root.string(), "--user",
                                      "support",        "--commands",          (ftp_dir / "commands.log").string()};
        if (tls) args.insert(args.end(), {"--tls", certificate.certificate.string(), certificate.key.string()});
        args.insert(args.end(), options.begin(), options.end());
        support.emplace(testsupport::python_command(net_test_file("ftp_peer.py"), args), ftp_dir / "peer.log");
        ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(ftp_dir / "port") || support->ended(); }));
        ASSERT_TRUE(fs::exists(ftp_dir / "port")) << testsupport::read_file(ftp_dir / "peer.log");
        orvane::UpdateServer server;
        server.host = "localhost";
        server.port = std::stol(testsupport::read_file(ftp_dir / "port"));
        server.support_user = "support";
        server.password = "secret";
        server.ca_file = certificate.certificate.string();
        orvane::set_update_server(server);
    }

    // Received mail n as Python's email package reads it.
    QJsonObject mail(int n) const {
        const auto r = testsupport::run({"/usr/bin/python3", net_test_file("mail_read.py").string(),
                                         (mail_dir / ("mail-" + std::to_string(n) + ".eml")).string()});
        EXPECT_EQ(r.exit_code, 0) << r.out;
        return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    }
    static std::string text(const QJsonObject& mail, const char* key) {
        return mail.value(key).toString().toStdString();
    }
    bool mail_server_contacted() const { return fs::exists(mail_dir / "smtp.log"); }

    // The commands the FTP server received, read once it has ended.
    std::string ftp_commands() {
        support.reset();
        return fs::exists(ftp_dir / "commands.log") ? testsupport::read_file(ftp_dir / "commands.log") : std::string();
    }

    // The scripted user for the next `count` dialogs: a question is recorded
    // under its title and answered by `reply` (the caption to press for its
    // text), an error box is recorded under "error" and closed, a support box
    // records its name and runs `on_box` (agrees), the compose window records
    // its name and runs `compose`.
    void user(pf::DialogScript& script, int count = 12) {
        script.set_timeout_ms(static_cast<int>(std::chrono::milliseconds(testsupport::kPatience).count()));
        for (int i = 0; i < count; ++i)
            script.act([this](QWidget& dialog) {
                const std::string name = dialog.objectName().toStdString();
                if (name == "Upload_Box" || name == "Download_Box") {
                    seen.push_back({name, ""});
                    on_box(dialog);
                } else if (name == "Mail_Compose") {
                    seen.push_back({name, ""});
                    compose(dialog);
                } else if (name == "MSG_Err_Dialog") {
                    seen.push_back({"error", message_of(dialog)});
                    pf::click_control(dialog, "cmdButtons");
                } else {
                    const std::string shown = message_of(dialog);
                    seen.push_back({dialog.windowTitle().toStdString(), shown});
                    if (!pf::click_button_with_text(dialog, reply(shown))) dialog.hide();
                }
            });
    }

    static bool same_file(const fs::path& a, const fs::path& b) {
        return testsupport::run({"cmp", a.string(), b.string()}).exit_code == 0;
    }

    // The databases the support desk returns: the shop's files with a mark.
    void prepare_download() {
        const fs::path data = support_root / "Download" / "data12345.mdb";
        const fs::path old = support_root / "Download" / "olddata12345.mdb";
        fs::copy_file(orvane::Data_Mdb_Path, data);
        fs::copy_file(orvane::OldData_Mdb_Path, old);
        sql(data, "UPDATE M_SYSTEM SET JName = 'サポート済';");
        sql(old, "UPDATE T_URIAGE SET HINMEI = '修正済';");
    }

    // Bytes of both live files, to show that they did not change.
    std::pair<std::string, std::string> live_bytes() const {
        return {testsupport::read_file(orvane::Data_Mdb_Path), testsupport::read_file(orvane::OldData_Mdb_Path)};
    }

    // What a transfer leaves beside the live files: nothing, once it is over.
    std::vector<std::string> database_folder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(orvane::Db_Folder)) {
            const std::string name = entry.path().filename().string();
            if (name.find("-received") != std::string::npos || name.find("-previous") != std::string::npos ||
                name.find("-fetched") != std::string::npos || name.ends_with(".part"))
                names.push_back(name);
        }
        return names;
    }

    // S8 and S9 pressed.
    void upload() { orvane::Support_Upload_Ask(*screen); }
    void download() { orvane::Support_Download_Ask(*screen); }

    // The titles of what the user saw, in order.
    std::vector<std::string> seen_titles() const {
        std::vector<std::string> titles;
        for (const Seen& s : seen) titles.push_back(s.title);
        return titles;
    }

    std::function<std::string(const std::string&)> reply = [](const std::string&) { return "はい"; };
    std::function<void(QWidget&)> on_box = [](QWidget& box) { pf::click_control(box, "SU1"); };
    std::function<void(QWidget&)> compose = [](QWidget& window) { pf::click_control(window, "Send_Button"); };

    QWidget* cover = nullptr;
    fs::path mail_dir = root.path() / "mail";
    fs::path ftp_dir = root.path() / "support";
    fs::path support_root = root.path() / "support" / "root";
    testsupport::TlsCertificate certificate = testsupport::make_self_signed_certificate(root.path(), "localhost");
    std::optional<testsupport::BackgroundProcess> smtp, support;
};

}  // namespace support_test
