/*
 * Gives slip-print tests a fresh shop store and a known print state: a fixed clock, a shop
 * letterhead, every printer slot on the PDF queue, layout pattern 1 and a new drawing control.
 * Tests seed DATA.mdb through Store, Pattern and Customer, write the slip document through
 * Write_Slip or Write_Copy, and read the written file back with Read. Read returns Page objects,
 * each owning one page's form with its values applied. Page's accessors find an object by name
 * across all layers, then cast it to the kind the question needs. TearDown drops the report form
 * and the drawing control before the base store tears down.
 */
#include "print_fixture.h"

#include <array>

#include "app/core/data/database_paths.h"
#include "app/core/program/settings.h"
#include "app/core/records/print_records.h"
#include "app/core/records/slip_records.h"
#include "app/core/records/system_records.h"
#include "app/slip_print/print_copy.h"
#include "app/slip_print/slip_document.h"
#include "app/slip_print/slip_main.h"
#include "controls/draw/fv_draw_ctrl.h"
#include "controls/printers/fv_core_module.h"
#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "platform/clock/clock.h"
#include "platform/forms/application.h"
#include "testsupport/sqlite_cli.h"

namespace slip_print_test {

using namespace orvane;

namespace {

// Searches layers in order and objects within each layer, so with duplicate names the first one
// found wins; returns nullptr when no object matches.
const fv::FvObject* find(const fv::FvFedObject& form, const std::string& name) {
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects)
            if (object->Name == name) return object.get();
    return nullptr;
}

}  // namespace

const fv::FvObject& Page::Object(const std::string& name) const {
    const fv::FvObject* object = find(*form_, name);
    // Throws instead of returning null, so every accessor below fails loudly on a misspelt object
    // name.
    if (object == nullptr) throw std::runtime_error("the page has no object " + name);
    return *object;
}

std::string Page::Value(const std::string& name) const {
    // Objects that are not fields, such as fixed texts, give an empty string instead of an error.
    const auto* field = dynamic_cast<const fv::FvField*>(&Object(name));
    return field ? field->Value : std::string();
}

bool Page::Visible(const std::string& name) const { return Object(name).IsVisible(); }

std::uint32_t Page::Text_Color(const std::string& name) const {
    // The reference cast throws std::bad_cast when the named object is not a text, so a wrong kind
    // fails the test.
    return static_cast<std::uint32_t>(dynamic_cast<const fv::FvText&>(Object(name)).TextColor);
}

std::uint32_t Page::Fill_Color(const std::string& name) const {
    return static_cast<std::uint32_t>(dynamic_cast<const fv::FvText&>(Object(name)).FillColor);
}

std::uint32_t Page::Line_Color(const std::string& name) const {
    const fv::FvObject& o = Object(name);
    // Texts carry their own line colour; any other object must be a graphic, or the reference cast
    // throws.
    if (const auto* text = dynamic_cast<const fv::FvText*>(&o)) return static_cast<std::uint32_t>(text->LineColor);
    return static_cast<std::uint32_t>(dynamic_cast<const fv::FvGraphic&>(o).LineColor);
}

std::int32_t Page::Alignment(const std::string& name) const {
    return dynamic_cast<const fv::FvText&>(Object(name)).Alignment;
}

std::string Page::Cell(const std::string& list, int column, int row) const {
    // A cell that does not exist reads as an empty string.
    const fv::FvData* cell = dynamic_cast<const fv::FvList&>(Object(list)).GetCell(column, row);
    return cell ? cell->Value : std::string();
}

std::uint32_t Page::Cell_Fill(const std::string& list, int column, int row) const {
    return static_cast<std::uint32_t>(dynamic_cast<const fv::FvList&>(Object(list)).GetCell(column, row)->FillColor);
}

void Slip_Print::SetUpTestSuite() { platform::forms::ensure_application(); }

void Slip_Print::SetUp() {
    Shop_Store::SetUp();
    Format_Folder = std::string(SLIP_FORMS_DIR) + "/";
    data_folder = dir / "Data";
    std::filesystem::create_directories(data_folder);
    Report_Data_Folder = data_folder.string();
    // Fixed "now" of 15 March 2010 10:00, so dates printed on the documents are the same on every
    // run.
    platform::clock::set_now(platform::clock::DateTime{2010, 3, 15, 10, 0, 0});

    System_Rec = System_Record{};
    // Any value other than 2 makes Write_Copy use Print_Slip_Main rather than the F1 layout.
    System_Rec.NOHINSHO = -1;
    const char* logo[] = {"",
                          "花のアトリエ",
                          "〒810-0001 福岡市中央区天神1-2-3",
                          "TEL 092-111-2222",
                          "FAX 092-111-2223",
                          "振込先 花銀行 天神支店",
                          "普通 1234567",
                          "ﾊﾅﾉｱﾄﾘｴ"};
    // Entry 0 of the table is only padding, so Logo[1] to Logo[7] line up with logo[1] to logo[7];
    // Logo[0] keeps its reset value.
    for (int i = 1; i <= 7; ++i) System_Rec.Logo[i] = logo[i];
    System_Rec.MECD = "40123";
    System_Rec.JTosi = "福岡市";
    System_Rec.JName = "花のアトリエ";
    Denshu_Title_Init();
    for (int i = 1; i <= 4; ++i) Printer_Names[i] = "Orvane_PDF";
    Layout_Ptnno = 1;
    Slip_Save_Rec_Clear();
    Preview_Rec = Preview_Record{};

    // FvCore must be registered before make_ref creates the drawing control; the assertion stops
    // SetUp when registration fails.
    ASSERT_EQ(fvcore::RegisterFvCore(), platform::automation::S_OK);
    Report_Draw = platform::automation::make_ref<fv::CFvDrawCtrl>();
}

void Slip_Print::TearDown() {
    Report_Form = Object_Ref();
    Report_Draw = Object_Ref();
    Shop_Store::TearDown();
}

void Slip_Print::Store(const Slip& slip, File where) {
    // Data and OldData pick their own files; every other value goes to Temp.Mdb.
    Store_Slip(where == File::Data ? Data_Mdb_Path : where == File::OldData ? OldData_Mdb_Path : Temp_Mdb_Path, slip);
}

void Slip_Print::Pattern(std::int64_t number, const std::vector<std::array<int, 5>>& copies) {
    db::Database data(Data_Mdb_Path);
    // Old rows of this pattern are deleted first, so calling Pattern twice with one number
    // replaces it. SEQNO counts from 0 in vector order. Example: {1, 1, 1, 1, 11} becomes DENSHU
    // 1, TD 1, CN 1, KZ 1, PR_COLOR 11.
    data.execute("DELETE FROM M_SYSTEM_NOHINSHO_N WHERE PTNNO = ?", {number});
    std::int64_t seq = 0;
    for (const auto& c : copies)
        data.execute(
            "INSERT INTO M_SYSTEM_NOHINSHO_N (PTNNO, PTNNAME, SEQNO, DENSHU, TD_PRINT, CN_PRINT, KZ_PRINT, PR_COLOR) "
            "VALUES (?, '試験', ?, ?, ?, ?, ?, ?)",
            {number, seq++, std::int64_t{c[0]}, std::int64_t{c[1]}, std::int64_t{c[2]}, std::int64_t{c[3]},
             std::int64_t{c[4]}});
}

void Slip_Print::Customer(std::int64_t code, std::int64_t pattern) {
    db::Database data(Data_Mdb_Path);
    data.execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME, PTNNO) VALUES (?, '得意先', ?)", {code, pattern});
}

std::string Slip_Print::Write_Slip(std::int64_t dno) {
    // Builds the print copy of the slip first, because Write_Copy writes only what that copy
    // holds.
    Slip_Print_Copy(dno, false);
    return Write_Copy();
}

std::string Slip_Print::Write_Copy() {
    // NOHINSHO is read when the layout runs, so a test may change it just before writing.
    return Slip_Document_Write("slip.cid", "納品書",
                               [] { return System_Rec.NOHINSHO == 2 ? Print_Slip_Main_F1() : Print_Slip_Main(); });
}

std::vector<Page> Slip_Print::Read(const std::string& file) const {
    fv::CTempFileList temp_files;
    fv::CDocumentFile document;
    document.SetTempFileList(&temp_files);
    std::vector<Page> pages;
    // Open gives 1 on success; on any other result the caller gets no pages.
    if (document.Open(Document(file).string()) != 1) return pages;
    for (std::int32_t n = 1; n <= document.GetPageCount(); ++n) {
        fv::CDocumentPage page(&temp_files);
        document.ReadPage(page, n);
        // Values are applied before the form is moved out, so Page accessors see the printed
        // values rather than the form's design.
        page.ApplyValues();
        pages.emplace_back(std::move(page.PageForm));
    }
    return pages;
}

std::string Slip_Print::sql(const std::filesystem::path& file, const std::string& statement) {
    // The trailing line break is dropped so results compare directly with plain strings.
    return testsupport::without_last_line_break(testsupport::sqlite3(file, statement).out);
}

}  // namespace slip_print_test
