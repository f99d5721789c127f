// The updater shell in a program folder of its own: the downloaded program
// put in place of the installed one, nothing without a download, a failed
// step shown with the installed program whole; and the real OrvaneShell on
// a real X server (Xvfb), its message answered with a key press (xdotool).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/program/app_path.h"
#include "app/core/program/program_folder.h"
#include "app/online/orvane_shell.h"
#include "app/online/tests/copy_steps.h"
#include "app/online/tests/sample_files.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "testsupport/killed_at_step.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
namespace pf = platform::forms;
using namespace orvane;
using online_test::program_bytes;

class OrvaneShell : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pf::ensure_application(); }

    void SetUp() override {
        fs::create_directories(folder / "Temp");
        Set_Program_Folder(folder.string());
        SetAppShell();  // the registration of a program update
        ASSERT_TRUE(fs::exists(Run_Once_Entry()));
    }
    void TearDown() override { Set_Program_Folder(""); }

    void download(const std::string& bytes) const { testsupport::write_file(folder / "Temp" / "Orvane", bytes); }

    testsupport::ScopedRegistry registry;  // XDG_CONFIG_HOME, where the entry lies
    testsupport::TempDir dir{"online-shell"};
    fs::path folder = dir.path() / "Orvane Shop";
};

TEST_F(OrvaneShell, TheDownloadedProgramReplacesTheInstalledOne) {
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "over an installed program" : "no installed program");
        fs::remove(folder / "Orvane");
        if (installed) testsupport::write_file(folder / "Orvane", program_bytes("false"));
        download(program_bytes("true"));
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        EXPECT_EQ(Orvane_Shell_Run(folder), 0);

        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Orvane Shell");
        EXPECT_EQ(script.shown()[0].text, "Orvaneを最新版に更新しました。");
        EXPECT_EQ(testsupport::read_file(folder / "Orvane"), program_bytes("true"));
        EXPECT_EQ(testsupport::read_file(folder / "Temp" / "Orvane"), program_bytes("true")) << "the download stays";
        EXPECT_NE(fs::status(folder / "Orvane").permissions() & fs::perms::others_exec, fs::perms::none);
        EXPECT_FALSE(fs::exists(Run_Once_Entry())) << "the registration is used up";
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"Orvane Shop"});
        SetAppShell();
    }
}

TEST_F(OrvaneShell, WithoutADownloadItEndsSilently) {
    testsupport::write_file(folder / "Orvane", "installed");
    pf::DialogScript script;
    EXPECT_EQ(Orvane_Shell_Run(folder), 0);
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(testsupport::read_file(folder / "Orvane"), "installed");
}

// A step that fails (here the place of the program is taken by a folder)
// shows the error's number and text; the installed program stays whole and
// no half-made copy is left.
TEST_F(OrvaneShell, AFailedStepShowsTheErrorAndLeavesTheInstalledProgram) {
    fs::create_directories(folder / "Orvane" / "inside");
    download(program_bytes("true"));
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    EXPECT_EQ(Orvane_Shell_Run(folder), 1);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text.rfind("実行時エラー '", 0), 0u) << script.shown()[0].text;
    EXPECT_TRUE(fs::is_directory(folder / "Orvane" / "inside"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".install-lock", "Orvane", "Temp"})) << "the install mark stays";
}

// Other computers may run the program from this folder. At every step at
// which the shell's copy of the program stands, the folder's install mark
// is held (another install waits) and so is the copy (a start anywhere
// leaves it alone).
TEST_F(OrvaneShell, ItsCopyStandsOnlyUnderTheFoldersInstallMarkAndHeld) {
    testsupport::write_file(folder / "Orvane", program_bytes("false"));
    download(program_bytes("true"));
    pf::DialogScript script;
    script.answer(pf::MsgResult::Ok);
    online_test::Copy_Steps steps;
    const testsupport::StepOutcome run = testsupport::run_traced(
        [&] {
            if (Orvane_Shell_Run(folder) != 0) throw std::runtime_error("not updated");
        },
        [&](int) {
            steps.look({folder}, folder);
            return testsupport::AtStop::Go_On;
        });
    if (run == testsupport::StepOutcome::Unavailable) GTEST_SKIP() << "tracing a child is not allowed here";
    EXPECT_EQ(run, testsupport::StepOutcome::Ended);
    steps.expect_marked_and_held();
    EXPECT_EQ(testsupport::read_file(folder / "Orvane"), program_bytes("true"));
}

// A download that is no program of this machine never replaces the
// installed one: the shell says why, names the file, and ends.
TEST_F(OrvaneShell, ADownloadThatIsNoProgramIsRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* told;
    };
    std::string cut = program_bytes();
    cut.resize(cut.size() / 3);
    const Case cases[] = {
        {"empty", "", "Orvane は空のファイルです。"},
        {"an error page", "<html>not found</html>", "Orvane は実行できるプログラムではありません。"},
        {"cut off", cut, "Orvane は途中で切れています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::write_file(folder / "Orvane", program_bytes("false"));
        download(c.bytes);
        pf::DialogScript script;
        script.answer(pf::MsgResult::Ok);
        EXPECT_EQ(Orvane_Shell_Run(folder), 1);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].title, "Orvane Shell");
        EXPECT_EQ(script.shown()[0].text.rfind(c.told, 0), 0u) << script.shown()[0].text;
        EXPECT_NE(script.shown()[0].text.find("Orvaneは更新せず、今のままです。"), std::string::npos);
        EXPECT_EQ(testsupport::read_file(folder / "Orvane"), program_bytes("false")) << "the installed program stays";
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"Orvane Shop"});
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"Orvane", "Temp"}));
        EXPECT_TRUE(fs::is_empty(folder / "Temp")) << "the refused download is gone";
    }
}

TEST_F(OrvaneShell, TheRealShellUpdatesTheProgramAtTheNextLogon) {
    for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xdotool"})
        ASSERT_TRUE(fs::exists(tool)) << tool << " (scripts/install-deps installs it)";
    fs::copy_file(fs::path(ORVANE_BIN_DIR) / "OrvaneShell", folder / "OrvaneShell");
    testsupport::write_file(folder / "Orvane", program_bytes("false"));
    download(program_bytes("true"));

    // Press Enter on the shell's message once it is up, then report how it ended.
    const std::string script =
        "unset QT_QPA_PLATFORM\n"
        "timeout 240 \"$1\" & pid=$!\n"
        "box=$(timeout 240 xdotool search --sync --onlyvisible --name 'Orvane Shell' | head -n 1)\n"
        "[ -n \"$box\" ] || { echo NO-BOX; kill $pid; exit 1; }\n"
        "xdotool windowfocus --sync $box\n"
        "xdotool key Return\n"
        "wait $pid; echo \"EXIT=$?\"\n";
    const auto run = testsupport::run({"xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "/bin/sh", "-c", script, "sh",
                                       (folder / "OrvaneShell").string()});
    EXPECT_NE(run.out.find("EXIT=0"), std::string::npos) << run.out;
    EXPECT_EQ(testsupport::run({"cmp", (folder / "Temp" / "Orvane").string(), (folder / "Orvane").string()}).exit_code,
              0);
    EXPECT_FALSE(fs::exists(Run_Once_Entry()));
}

}  // namespace
