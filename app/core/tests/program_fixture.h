#pragma once
// A program folder of its own for a test: the installation's database files
// in DataBase/, Folivra/Format, and HOME, the registry hives and the lock
// folder in temporary folders, so that start-up, screens and shut-down run
// as in a shop without touching anything outside. "Today" is 15 January
// 2010, 10:00.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <filesystem>
#include <optional>
#include <string>

#include "app/core/app_path.h"
#include "app/core/database_paths.h"
#include "app/core/menu_entries.h"
#include "app/core/print_records.h"
#include "app/core/program_folder.h"
#include "app/core/program_services.h"
#include "app/core/screen_state.h"
#include "platform/clock/clock.h"
#include "platform/forms/application.h"
#include "platform/forms/screen.h"
#include "platform/registry/registry.h"
#include "testsupport/shop/shop_folder.h"
#include "testsupport/sqlite_cli.h"
#include "testsupport/testsupport.h"

namespace program_fixture {

namespace fs = std::filesystem;
using orvane::schema::DatabaseFile;

class ProgramFolder : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::forms::ensure_application(); }

    void SetUp() override {
        cwd_ = fs::current_path();
        fs::create_directories(home());
        fs::create_directories(runtime());
        fs::permissions(runtime(), fs::perms::owner_all);
        testsupport::lay_out_program_folder(pf);
        orvane::Set_Program_Folder(pf.string());
        platform::clock::set_now(platform::clock::DateTime{2010, 1, 15, 10, 0, 0});
    }

    void TearDown() override {
        for (auto* s : platform::forms::Screen::loaded_screens()) s->unload();
        settle();
        orvane::Close_Databases();
        orvane::Set_Program_Folder("");
        platform::clock::set_now(std::nullopt);
        orvane::Menu_Index = 0;
        orvane::Report_Draw.reset();
        for (int i = 0; i < orvane::Menu_Count; ++i) orvane::Set_Menu_Opener(i, {});
        orvane::Set_Update_Check({});
        orvane::Set_Report_Draw_Factory({});
        fs::current_path(cwd_);  // the start-up moved into the program folder
    }

    static void settle() {
        platform::forms::do_events();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::forms::do_events();
    }

    static void create_database(DatabaseFile which, const fs::path& folder) {
        testsupport::make_databases(folder, {which});
    }

    // The program's registry values, read through the registry layer.
    static std::optional<std::string> registry_value(const std::string& name) {
        return platform::registry::get_string(orvane::App_Key, name);
    }

    // A statement run by the sqlite3 command-line program.
    static std::string sql(const fs::path& db, const std::string& script) {
        const auto r = testsupport::sqlite3(db, script);
        EXPECT_EQ(r.exit_code, 0) << script;
        return r.out;
    }

    // A whole backup of an earlier exit in `folder`: copies of the three
    // shop databases of `from`, DATA.mdb marked with the folder's name
    // (table backup_of) so that a test can see it is still the same.
    static void make_whole_backup(const fs::path& folder, const fs::path& from) {
        fs::create_directories(folder);
        for (const char* db : {"DATA.mdb", "OldDATA.mdb", "JFTD.mdb"}) fs::copy_file(from / db, folder / db);
        sql(folder / "DATA.mdb",
            "CREATE TABLE backup_of (name TEXT); INSERT INTO backup_of VALUES ('" + folder.filename().string() + "');");
    }

    fs::path home() const { return root.path() / "home"; }
    fs::path runtime() const { return root.path() / "run"; }

    fs::path cwd_;
    testsupport::TempDir root;
    // A space in the path, as in many shops' folders.
    fs::path pf = root.path() / "Orvane Shop";
    testsupport::ScopedEnv home_env{"HOME", home().string()};
    testsupport::ScopedEnv runtime_env{"XDG_RUNTIME_DIR", runtime().string()};
    testsupport::ScopedRegistry registry;
};

}  // namespace program_fixture
