/*
 * Checks the registry on the hives that the fixture provides: awkward strings and names
 * round-tripping, parent keys created on write, case-insensitive names, file modes, type
 * separation, key deletion, unknown roots, and two processes writing at once.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testsupport/testsupport.h"

namespace reg = platform::registry;

namespace {

constexpr const char* kProgramKey = "HKEY_CURRENT_USER\\Software\\Nadrel\\Orvanis100";

class RegistryTest : public ::testing::Test {
protected:
    testsupport::ScopedRegistry hives_;
};

TEST_F(RegistryTest, MissingKeyOrValueReadsAsNothingAndCreatesNothing) {
    EXPECT_FALSE(reg::get_string(kProgramKey, "DbPath"));
    EXPECT_FALSE(reg::get_dword(kProgramKey, "DbPath"));
    EXPECT_FALSE(reg::key_exists(kProgramKey));
    // A read only loads the hive, so no file appears.
    EXPECT_FALSE(std::filesystem::exists(reg::file_of(kProgramKey)));
}

TEST_F(RegistryTest, StringsSurviveWithAwkwardCharacters) {
    // Each value meets an escape or a parser rule: quote, backslash and '=', a newline that would
    // split the line, bracketed text that could pass for a header, and blanks that must survive
    // untrimmed.
    const std::string values[] = {"",          "/home/花子/Orvane/DataBase", "a\"b\\c=d", "line1\nline2", "[section]",
                                  "  spaced  "};
    for (const std::string& v : values) {
        reg::set_string(kProgramKey, "DbPath", v);
        EXPECT_EQ(reg::get_string(kProgramKey, "DbPath"), v);
    }
    // A name holding a quote and '=' takes the parser's quoted-name scan.
    reg::set_string(kProgramKey, "we\"ird=name", "x");
    EXPECT_EQ(reg::get_string(kProgramKey, "we\"ird=name"), "x");
}

TEST_F(RegistryTest, WriteCreatesParentKeysAndNamesAreCaseInsensitive) {
    reg::set_string(kProgramKey, "Ver", "3.1.25");
    EXPECT_TRUE(reg::key_exists("HKEY_CURRENT_USER\\Software\\Nadrel"));
    // A trailing backslash and another spelling still find the same key.
    EXPECT_TRUE(reg::key_exists("hkey_current_user\\software\\nadrel\\orvanis100\\"));
    EXPECT_EQ(reg::get_string(kProgramKey, "VER"), "3.1.25");
    EXPECT_EQ(reg::subkey_names("HKEY_CURRENT_USER\\Software"), std::vector<std::string>{"Nadrel"});
    reg::set_string(kProgramKey, "ver", "3.1.26");  // same value, other spelling
    // Writing ver updated the existing entry, which keeps its first spelling.
    EXPECT_EQ(reg::value_names(kProgramKey), std::vector<std::string>{"Ver"});
}

// The user's hive holds the mail password: only its owner may read it,
// whatever the umask; the machine hive is for everyone.
TEST_F(RegistryTest, UserHiveIsPrivateMachineHiveIsNot) {
    // With umask 0 nothing is masked off, so the modes seen can only come from the modes the
    // writes ask for.
    mode_t old_umask = ::umask(0);
    reg::set_string(kProgramKey, "Pass", "secret");
    reg::set_string("HKEY_LOCAL_MACHINE\\Software\\Nadrel", "Path", "/opt");
    reg::set_string(kProgramKey, "Pass", "changed");  // a rewrite keeps it private
    ::umask(old_umask);
    auto mode_of = [](const char* var) {
        struct stat st {};
        // The hive folders are read from the same variables that resolve uses.
        std::string dir = std::getenv(var);
        EXPECT_EQ(::stat((dir + "/orvane/registry.ini").c_str(), &st), 0) << var;
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode_of("XDG_CONFIG_HOME"), 0600u);
    EXPECT_EQ(mode_of("XDG_CONFIG_DIRS"), 0644u);
}

TEST_F(RegistryTest, DwordsAndTypesDoNotMix) {
    reg::set_dword("HKLM\\SOFTWARE\\Kesmer\\Folivra\\8.0\\Plug-In", "PDF", 0xDEADBEEF);
    EXPECT_EQ(reg::get_dword("HKEY_LOCAL_MACHINE\\SOFTWARE\\Kesmer\\Folivra\\8.0\\Plug-In", "PDF"), 0xDEADBEEFu);
    EXPECT_FALSE(reg::get_string("HKLM\\SOFTWARE\\Kesmer\\Folivra\\8.0\\Plug-In", "PDF"));
    // The machine hive is a file of its own.
    EXPECT_NE(reg::file_of("HKLM\\SOFTWARE"), reg::file_of(kProgramKey));
    // The write to the machine hive created no key in the user hive.
    EXPECT_FALSE(reg::key_exists(std::string(kProgramKey)));
}

TEST_F(RegistryTest, DeleteKeyTakesSubkeysButNotSiblings) {
    reg::set_string("HKCU\\A\\B", "x", "1");
    reg::set_string("HKCU\\A\\B\\C", "y", "2");
    // A sibling sharing the prefix A\B must survive the delete.
    reg::set_string("HKCU\\A\\BB", "z", "3");
    reg::delete_key("HKCU\\A\\B");
    EXPECT_FALSE(reg::key_exists("HKCU\\A\\B\\C"));
    EXPECT_FALSE(reg::key_exists("HKCU\\A\\B"));
    EXPECT_EQ(reg::get_string("HKCU\\A\\BB", "z"), "3");
    // Value names match case-insensitively on delete too.
    reg::delete_value("HKCU\\A\\BB", "Z");
    EXPECT_FALSE(reg::get_string("HKCU\\A\\BB", "z"));
}

TEST_F(RegistryTest, UnknownRootIsAnError) {
    EXPECT_THROW(reg::set_string("HKEY_NOWHERE\\x", "a", "b"), reg::RegistryError);
}

TEST_F(RegistryTest, ConcurrentWritersInTwoProcessesLoseNothing) {
    constexpr int kEach = 40;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const char* who = child == 0 ? "child" : "parent";
    // Both processes rewrite the same hive at once; without the lock, one rewrite could drop the
    // other's names and leave fewer than 80.
    for (int i = 0; i < kEach; ++i) reg::set_string(kProgramKey, std::string(who) + std::to_string(i), "v");
    // _exit ends the child without destructors or atexit handlers, so only the parent reports
    // results and tears the fixture down.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(reg::value_names(kProgramKey).size(), 2u * kEach);
}

}  // namespace
