// The program's registry values and the one-time start of the updater shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/program/app_path.h"
#include "app/core/program/program_folder.h"
#include "app/core/program/program_version.h"
#include "platform/registry/registry.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;
using namespace orvane;

class AppPath : public ::testing::Test {
protected:
    testsupport::ScopedRegistry registry;
    testsupport::TempDir dir;
};

TEST_F(AppPath, ReadingOnAFreshMachineGivesEmptyAndCreatesNothing) {
    EXPECT_EQ(GetAppPath("DbPath"), "");
    EXPECT_FALSE(reg::key_exists(App_Key));
    EXPECT_FALSE(fs::exists(reg::file_of(App_Key))) << "a read never writes";
}

TEST_F(AppPath, ValuesAreWrittenUnderTheProgramKeyAndReadBackWhole) {
    SetAppPath("/srv/shop/Data Base", "DbPath");
    EXPECT_TRUE(reg::key_exists(Maker_Key));
    EXPECT_EQ(reg::get_string(App_Key, "DbPath"), "/srv/shop/Data Base");
    EXPECT_EQ(GetAppPath("DbPath"), "/srv/shop/Data Base");
    EXPECT_EQ(GetAppPath("dbpath"), "/srv/shop/Data Base") << "value names ignore case";

    // Longer than the 250 bytes a value was once read into: a database
    // folder deep in a tree comes back whole, not cut.
    const std::string deep = "/srv/" + std::string(300, 'd') + "/データ";
    SetAppPath(deep, "DbPath");
    EXPECT_EQ(GetAppPath("DbPath"), deep);
}

TEST_F(AppPath, ARegistryThatCannotBeWrittenLosesTheValueQuietly) {
    testsupport::write_file(dir / "not-a-folder", "x");
    testsupport::ScopedEnv broken("XDG_CONFIG_HOME", (dir / "not-a-folder").string());
    SetAppPath("/srv/shop", "DbPath");  // neither throws nor ends the program
    EXPECT_EQ(GetAppPath("DbPath"), "");
}

TEST_F(AppPath, VerWriteKeepsTheVersionOfTheLastRun) {
    const std::string running = App_Version_Text();
    struct Case {
        std::optional<std::string> stored;
        std::string result;
    };
    const Case cases[] = {
        {std::nullopt, ""},    // first run
        {running, ""},         // same version as last time
        {"3.1.24", "3.1.24"},  // after an update
        {"", ""},              // an empty value differs: rewritten
    };
    for (const Case& c : cases) {
        reg::delete_key(App_Key);
        if (c.stored) reg::set_string(App_Key, "Ver", *c.stored);
        const auto before = fs::exists(reg::file_of(App_Key)) ? testsupport::read_file(reg::file_of(App_Key)) : "";
        EXPECT_EQ(Ver_Write(), c.result) << c.stored.value_or("(none)");
        EXPECT_EQ(reg::get_string(App_Key, "Ver"), running);
        if (c.stored == running) {
            EXPECT_EQ(testsupport::read_file(reg::file_of(App_Key)), before) << "nothing written";
        }
    }
}

TEST(AppVersion, IsMajorMinorRevisionWithoutLeadingZeros) {
    EXPECT_EQ(App_Version_Text(),
              std::to_string(App_Major) + "." + std::to_string(App_Minor) + "." + std::to_string(App_Revision));
}

// The autostart entry, read by tools of the desktop itself: the validator of
// desktop entries, and GLib's launcher, which parses Exec as a session does.
class AppShell : public ::testing::Test {
protected:
    void TearDown() override { Set_Program_Folder(""); }
    testsupport::TempDir dir;
    testsupport::ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").string()};
};

TEST_F(AppShell, MakesTheAutostartFolderAndAValidEntry) {
    const fs::path folder = dir / "Orvane";
    fs::create_directories(folder);
    Set_Program_Folder(folder.string());
    ASSERT_FALSE(fs::exists(dir / "config" / "autostart"));

    SetAppShell();

    EXPECT_EQ(Run_Once_Entry(), dir / "config" / "autostart" / "Orvane-RunMyApp.desktop");
    ASSERT_TRUE(fs::exists(Run_Once_Entry()));
    const auto check = testsupport::run({"desktop-file-validate", Run_Once_Entry().string()});
    EXPECT_EQ(check.exit_code, 0) << check.out;
    EXPECT_NE(testsupport::read_file(Run_Once_Entry()).find("Exec=\"" + (folder / "OrvaneShell").string() + "\""),
              std::string::npos);
}

TEST_F(AppShell, TheSessionStartsTheShellOfAFolderWithAwkwardCharacters) {
    // Every character that needs quoting inside an Exec argument. (A "%"
    // is written as "%%", which GLib's launcher does not accept in the
    // program's own path; see the next test.)
    const fs::path folder = dir / "My Shop $HOME `x` \"q\" back\\slash";
    fs::create_directories(folder);
    const fs::path marker = dir / "shell-ran";
    testsupport::write_file(folder / "OrvaneShell",
                            "#!/bin/sh\n" + testsupport::shell_write_whole("'%s\\n' \"$0\"", marker) + "\n");
    fs::permissions(folder / "OrvaneShell", fs::perms::owner_all);
    Set_Program_Folder(folder.string());

    SetAppShell();
    const auto launch = testsupport::run({"gio", "launch", Run_Once_Entry().string()});
    ASSERT_EQ(launch.exit_code, 0) << launch.out;
    // The launcher starts the shell and returns without waiting for it.
    ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(marker); })) << "the shell was started";
    EXPECT_EQ(testsupport::read_file(marker), (folder / "OrvaneShell").string() + "\n");
}

TEST_F(AppShell, APercentSignIsDoubledAsTheEntryFormatRequires) {
    const fs::path folder = dir / "100% Shop";
    Set_Program_Folder(folder.string());
    SetAppShell();
    const auto check = testsupport::run({"desktop-file-validate", Run_Once_Entry().string()});
    EXPECT_EQ(check.exit_code, 0) << check.out;
    EXPECT_NE(
        testsupport::read_file(Run_Once_Entry()).find("Exec=\"" + (dir / "100%% Shop").string() + "/OrvaneShell\"\n"),
        std::string::npos);
}

TEST_F(AppShell, AnEntryWrittenAgainReplacesTheFirst) {
    Set_Program_Folder((dir / "first").string());
    SetAppShell();
    Set_Program_Folder((dir / "second").string());
    SetAppShell();
    const std::string entry = testsupport::read_file(Run_Once_Entry());
    EXPECT_EQ(entry.find("first"), std::string::npos);
    EXPECT_NE(entry.find("second/OrvaneShell"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "config" / "autostart"), fs::directory_iterator()), 1)
        << "no temporary file left beside it";
}

}  // namespace
