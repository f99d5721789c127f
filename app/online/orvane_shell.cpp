#include "app/online/orvane_shell.h"

#include <string>
#include <system_error>

#include "app/core/program/app_path.h"
#include "app/online/file_install.h"
#include "app/online/sound_files.h"
#include "platform/forms/message_box.h"
#include "platform/lock/install_mark.h"

namespace orvane {
namespace fs = std::filesystem;
namespace pf = platform::forms;

namespace {

constexpr const char* Title = "Orvane Shell";

// The platform's plain message for an error the shell does not trap.
void show_error(const std::error_code& code) {
    pf::message_box("実行時エラー '" + std::to_string(code.value()) + "':\r\n\r\n" + code.message(), pf::MsgButtons::Ok,
                    Title);
}

}  // namespace

int Orvane_Shell_Run(const fs::path& program_folder) {
    std::error_code ignored;
    fs::remove(Run_Once_Entry(), ignored);

    const fs::path downloaded = program_folder / "Temp" / "Orvane";
    if (!fs::is_regular_file(downloaded, ignored)) return 0;
    if (const Unsound problem = Program_Problem(downloaded)) {
        // Refused for good: the next update fetches the program anew.
        fs::remove(downloaded, ignored);
        pf::message_box(*problem + "\r\n\r\nOrvaneは更新せず、今のままです。", pf::MsgButtons::Ok, Title);
        return 1;
    }
    try {
        // Another computer running the program from this folder may be
        // installing or updating it at the same moment.
        platform::lock::InstallMark mark(program_folder);
        if (!Install_Mark_Take(mark, program_folder)) {
            pf::message_box(std::string(Install_Mark_Busy) + "\r\n\r\nOrvaneは更新せず、今のままです。",
                            pf::MsgButtons::Ok, Title);
            return 1;
        }
        Replace_File(downloaded, program_folder / "Orvane", Program_Permissions);
    } catch (const std::system_error& e) {
        show_error(e.code());
        return 1;
    }
    pf::message_box("Orvaneを最新版に更新しました。", pf::MsgButtons::Ok, Title, pf::MsgIcon::None);
    return 0;
}

}  // namespace orvane
