#pragma once
// A program folder with the installation's database files, connected and
// with its settings loaded as at start-up, for the receivables screens run
// offscreen: credit customers (and a cash one), payment methods 1, 2 and
// 12, the last closed month December 2009 ("today" is 15 January 2010).
// Rows are put in and read back with the sqlite3 command-line program.

#include <string>
#include <vector>

#include "app/core/tests/program_fixture.h"
#include "platform/forms/dialog_script.h"

namespace receivables_test {

class Screens : public program_fixture::ProgramFolder {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path data_mdb() const { return pf / "DataBase" / "DATA.mdb"; }
    std::filesystem::path old_mdb() const { return pf / "DataBase" / "OldDATA.mdb"; }
    std::filesystem::path temp_mdb() const { return pf / "DataBase" / "Temp.Mdb"; }

    // A script through the sqlite3 program, its output without the last
    // line break.
    std::string data(const std::string& script);
    std::string old(const std::string& script);
    std::string temp(const std::string& script);

    // Sets the last closed month in M_SYSTEM and in System_Rec.
    void set_closed_month(const std::string& gtdate);

    // The texts of a grid column, rows 1 to MaxRows.
    static std::vector<std::string> column(QWidget* grid, int col);
    // Answers the next question dialog with a button (0 "はい", 1 "いいえ").
    static void answer(platform::forms::DialogScript& script, int button, std::string* message = nullptr);
    // Reads and closes the next error balloon.
    static void balloon(platform::forms::DialogScript& script, std::string* message);

private:
    static std::string run_sqlite(const std::filesystem::path& file, const std::string& script);
};

}  // namespace receivables_test
