#pragma once
// A program folder connected as at start-up, with the installation's label
// sheet form in Folivra/Format, the engine libraries of the build registered
// in the test's registry and the real drawing control made by its ProgID on
// a menu bar stand-in: what the print routines need to print for real.
// PRINTER4 is the local PDF queue.

#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/program/engine_registration.h"
#include "app/core/program/startup.h"
#include "app/core/records/print_records.h"
#include "app/core/reports/report_draw.h"
#include "app/core/screens/in_numeric.h"
#include "app/core/screens/in_text.h"
#include "program_fixture.h"

namespace report_test {

namespace fs = std::filesystem;

// Where the build compiled the installation's forms.
inline fs::path built_forms() { return fs::path(ORVANE_BIN_DIR).parent_path() / "install-data" / "Folivra" / "Format"; }

inline void use_engine(const fs::path& format_folder, QWidget& host) {
    fs::copy_file(built_forms() / "LabelSheet.fvf", format_folder / "LabelSheet.fvf",
                  fs::copy_options::overwrite_existing);
    orvane::Engine_Libraries_Register(ORVANE_BIN_DIR);
    orvane::Report_Draw = orvane::Report_Draw_Make(host);
    orvane::Printer_Names = {"", "Orvane_PDF", "Orvane_PDF", "Orvane_PDF", "Orvane_PDF"};
}

inline void drop_engine() {
    orvane::Report_Form.reset();
    orvane::Report_Draw.reset();
    orvane::Printer_Names = {};
}

// A stand-in for the customer detail screen: the four fields the label
// reads by name, filled.
inline platform::forms::Screen* detail_screen(const std::string& code, const std::string& zip,
                                              const std::string& address, const std::string& name) {
    auto* screen = new platform::forms::Screen("B_Tokuisaki_Ment");
    auto add = [screen](auto* field, const char* field_name, const std::string& text) {
        platform::forms::name_control(field, field_name);
        field->Set_Text(text);
    };
    add(new orvane::In_Numeric(screen), "In_TSCD", code);
    add(new orvane::InText(screen), "In_TSZIP", zip);
    add(new orvane::InText_Multi(screen), "In_TSADDR", address);
    add(new orvane::InText_Multi(screen), "In_TSNAME", name);
    screen->show_modeless();
    return screen;
}

class ReportTest : public program_fixture::ProgramFolder {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        ASSERT_TRUE(orvane::DB_Connect());
        use_engine(pf / "Folivra" / "Format", host_);
        ASSERT_TRUE(orvane::Report_Draw);
    }
    void TearDown() override {
        drop_engine();
        ProgramFolder::TearDown();
    }

    fs::path data_folder() const { return pf / "Folivra" / "Data"; }

    QWidget host_;
};

}  // namespace report_test
