#pragma once
// A program folder of its own (app/core's fixture, connected as at start-up)
// with the maker's update server played by pyftpdlib on loopback, serving a
// root folder the test fills; a stand-in of the settings screen with the
// controls the online procedures look for; and a scripted user that reads
// every message box and answers it.

#include <gtest/gtest.h>

#include <utime.h>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/data/database_paths.h"
#include "app/core/program/startup.h"
#include "app/core/tests/program_fixture.h"
#include "app/online/update_server.h"
#include "platform/forms/control_names.h"
#include "platform/forms/dialog_script.h"
#include "testsupport/background_process.h"
#include "testsupport/testsupport.h"

namespace online_test {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using platform::clock::DateTime;

// A dialog as the user saw it: its title and its text without line breaks.
struct Seen {
    std::string title;
    std::string text;
};

// Gives `file` the local time `t` as its last-written time.
inline void set_written(const fs::path& file, const DateTime& t) {
    std::tm local{};
    local.tm_year = t.year - 1900, local.tm_mon = t.month - 1, local.tm_mday = t.day;
    local.tm_hour = t.hour, local.tm_min = t.minute, local.tm_sec = t.second, local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const utimbuf times{when, when};
    ASSERT_EQ(::utime(file.c_str(), &times), 0) << file;
}

// The text of a dialog's message, line breaks taken out.
inline std::string message_of(QWidget& dialog) {
    auto* label = pf::find_control_as<QLabel>(&dialog, "lblMessageCaption");
    if (!label) return {};
    std::string text = label->text().toStdString();
    std::erase(text, '\n');
    std::erase(text, '\r');
    return text;
}

class OnlineTest : public program_fixture::ProgramFolder {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        ASSERT_TRUE(orvane::DB_Connect());
        fs::create_directories(server_root);
        make_settings_screen();
    }

    void TearDown() override {
        orvane::clear_update_server();
        delete screen;
        ProgramFolder::TearDown();
    }

    // Starts the server over `server_root` (extra arguments: --cut NAME=BYTES).
    void start_server(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{server_dir.string(), server_root.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        fs::create_directories(server_dir);
        peer.emplace(testsupport::python_command(fs::path(ORVANE_TEST_DATA) / "update_peer.py", args),
                     server_dir / "peer.log");
        ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(server_dir / "port") || peer->ended(); }));
        ASSERT_TRUE(fs::exists(server_dir / "port")) << testsupport::read_file(server_dir / "peer.log");
        orvane::UpdateServer server;
        server.host = "127.0.0.1";
        server.port = std::stol(testsupport::read_file(server_dir / "port"));
        server.update_user = "update";
        server.password = "secret";
        orvane::set_update_server(server);
    }

    // A server that is nowhere: its name does not resolve.
    static void server_down() {
        orvane::UpdateServer server;
        server.host = "orvane-update.invalid";
        orvane::set_update_server(server);
    }

    // Queues answers for the next dialogs: `reply` gets each dialog's text and
    // gives the caption of the button to press.
    void answer_all(pf::DialogScript& script, const std::function<std::string(const std::string&)>& reply,
                    int count = 20) {
        for (int i = 0; i < count; ++i) {
            script.act([this, reply](QWidget& dialog) {
                const std::string text = message_of(dialog);
                seen.push_back({dialog.windowTitle().toStdString(), text});
                const std::string caption = reply(text);
                if (!pf::click_button_with_text(dialog, caption)) {
                    ADD_FAILURE() << "no button " << caption << " on: " << text;
                    dialog.hide();
                }
            });
        }
    }

    // "はい" to every question, "ＯＫ" to every message.
    static std::string yes_to_all(const std::string& text) {
        return text.find("ますか？") != std::string::npos || text.find("取得します。") != std::string::npos ? "はい"
                                                                                                            : "ＯＫ";
    }

    std::vector<std::string> seen_texts() const {
        std::vector<std::string> texts;
        for (const Seen& s : seen) texts.push_back(s.text);
        return texts;
    }

    QWidget* screen = nullptr;
    QLabel* jftd_version = nullptr;
    std::vector<Seen> seen;
    fs::path server_dir = root.path() / "server";
    fs::path server_root = root.path() / "server" / "root";
    std::optional<testsupport::BackgroundProcess> peer;
    testsupport::ScopedEnv no_proxy{"ftp_proxy", std::nullopt};

private:
    // The settings screen's parts the online buttons use.
    void make_settings_screen() {
        screen = new QWidget;
        screen->setObjectName("F_System");
        screen->resize(1000, 700);
        for (const char* name : {"S5", "S7", "S8", "S9"}) {
            auto* button = new QPushButton(name, screen);
            pf::name_control(button, name);
        }
        jftd_version = new QLabel(screen);
        pf::name_control(jftd_version, "JFTDVER");
        auto* box = new QWidget(screen);
        pf::name_control(box, "MSG_Box");
        pf::name_control(new QLabel(box), "MSG_Title");
        pf::name_control(new QLabel(box), "MSG_Detail");
        box->hide();
        screen->show();
    }
};

}  // namespace online_test
