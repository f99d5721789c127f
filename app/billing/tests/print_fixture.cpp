/*
 * Builds the invoice print fixture on top of Store's database files. SetUp prepares a data folder,
 * unit rows, printer names and a drawing control. Store_Invoice writes one invoice twice: as run
 * candidate rows in the temp file, and as a stored invoice with slips and goods lines. Write wraps
 * a layout routine between the paper preset, StartDocument and EndDocument on that control. Read
 * reopens the written file and turns each page into a Page, whose lookups search that page's form
 * objects by name.
 */
#include "app/billing/tests/print_fixture.h"

#include "app/core/data/database_paths.h"
#include "app/core/program/engine_registration.h"
#include "app/core/records/print_records.h"
#include "app/core/reports/report_draw.h"
#include "engine/document/file/document_file.h"
#include "engine/document/page/document_page.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "platform/db/database.h"
#include "platform/forms/application.h"

namespace billing_test {

using namespace orvane;
namespace db = platform::db;
namespace pa = platform::automation;

// Layers and objects are searched in order, so when a name repeats, the first match wins; null
// means no object has the name.
const fv::FvObject* Page::Find(const std::string& name) const {
    for (const auto& layer : form_->Layers)
        for (const auto& object : layer->Objects)
            if (object->Name == name) return object.get();
    return nullptr;
}

std::string Page::Value(const std::string& name) const {
    const fv::FvObject* object = Find(name);
    if (object == nullptr) throw std::runtime_error("the page has no object " + name);
    // Objects that are not fields, such as fixed texts, yield an empty string rather than an
    // error.
    const auto* field = dynamic_cast<const fv::FvField*>(object);
    return field ? field->Value : std::string();
}

std::string Page::Shown(const std::string& name) const {
    std::string text;
    // The text comes from the object's format mask; the reference dynamic_cast throws
    // std::bad_cast when the object is not a data object.
    dynamic_cast<const fv::FvData&>(*Find(name)).ApplyFormatMask(text, false);
    return text;
}

std::string Page::Shown_Cell(const std::string& list, int column, int row) const {
    std::string text;
    dynamic_cast<const fv::FvList&>(*Find(list)).GetCell(column, row)->ApplyFormatMask(text, false);
    return text;
}

std::string Page::Cell(const std::string& list, int column, int row) const {
    const fv::FvData* cell = dynamic_cast<const fv::FvList&>(*Find(list)).GetCell(column, row);
    // A cell the list does not return reads as an empty string.
    return cell ? cell->Value : std::string();
}

std::string Page::Row(const std::string& list, int row) const {
    std::string out;
    // For example, cells "a", "" and "c" give "a||c", so empty cells stay countable in the
    // expected strings.
    for (int c = 0; c < List_Columns(list); ++c) out += (c ? "|" : "") + Cell(list, c, row);
    return out;
}

int Page::List_Columns(const std::string& list) const {
    return dynamic_cast<const fv::FvList&>(*Find(list)).ListColumns;
}
int Page::List_Rows(const std::string& list) const { return dynamic_cast<const fv::FvList&>(*Find(list)).ListRows; }

void Print_Test::SetUpTestSuite() { platform::forms::ensure_application(); }

void Print_Test::SetUp() {
    Store::SetUp();
    Format_Folder = std::string(INVOICE_FORMS_DIR) + "/";
    data_folder = dir / "Data";
    std::filesystem::create_directories(data_folder);
    Report_Data_Folder = data_folder.string();
    // Slots 1 to 4 all get the same queue; slot 0 is left as Store set it.
    for (int i = 1; i <= 4; ++i) Printer_Names[static_cast<std::size_t>(i)] = "Orvane_PDF";
    // Unit 1 is named and 999 is the no-unit code; the upsert keeps the names current even if the
    // rows already exist.
    data(
        "INSERT INTO M_TANI (TANI, TANINM) VALUES (1, '本'), (999, 'なし') ON CONFLICT(TANI) DO UPDATE SET TANINM = "
        "excluded.TANINM;");
    // The engine libraries of the build, made by their ProgIDs as the
    // program makes them: the drawing control and, for the preview, the
    // viewer.
    Engine_Libraries_Register(ORVANE_BIN_DIR);
    // The control is made only after registration, with host as its holder.
    Report_Draw = Report_Draw_Make(host);
}

void Print_Test::TearDown() {
    // The report references are released before Store tears down the files, and the selected
    // invoice number is cleared so the next test starts with none.
    Report_Form = Object_Ref();
    Report_Draw = Object_Ref();
    Seikyu_View_Sno = 0;
    Store::TearDown();
}

void Print_Test::Store_Invoice(const Invoice& v) {
    // The stored invoice row goes to the old file when archived, otherwise to the live one; slips
    // and goods lines always go to the old file.
    db::Database temp(temp_path), live(data_path), old(old_path);
    temp.execute(
        "INSERT INTO W_SEIKYU (TSCD, TSNAME, TSZIP, TSADDR, SMDATE, SKHOHO, ZENZAN, NYUKIN, KAIAGE, TAX, "
        "TOTAL, SNO, LOGO1, LOGO2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '候補の二行目')",
        {v.tscd, v.name, v.zip, v.address, v.smdate, v.skhoho, v.zenzan, v.nyukin, v.kaiage, v.tax, v.total, v.sno,
         v.logo1});
    (v.archived ? old : live)
        .execute(
            "INSERT INTO T_SEIKYU (SNO, TSCD, SMDATE, SKDATE, CNNAME, CNZIP, CNADDR, ZENZAN, NYUKIN, KAIAGE, TAX, "
            "TOTAL, SKHOHO) VALUES (?, ?, ?, '2009-05-10', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {v.sno, v.tscd, v.smdate, v.name, v.zip, v.address, v.zenzan, v.nyukin, v.kaiage, v.tax, v.total,
             v.skhoho});
    for (int s = 1; s <= v.slips; ++s) {
        // Slip numbers are tscd * 1000 + s, so customer 2's first slip is 2001.
        const std::int64_t dno = v.tscd * 1000 + s;
        // Each goods line is 1,000 yen, so two goods make a slip of 2,000 with tax 200.
        const std::int64_t amount = 1000 * v.goods;
        temp.execute(
            "INSERT INTO W_SEIKYUS (TSCD, EDA, HIDUKE, DNO, HINMEI, TDNAME, KIN, TAX) VALUES "
            "(?, ?, '2009-04-30', ?, 'ｱﾚﾝｼﾞ', '山田 太郎', ?, ?)",
            {v.tscd, std::int64_t{s}, dno, amount, amount / 10});
        old.execute(
            "INSERT INTO T_URIAGE (DNO, CNCD, KSHOHO, HTDATE, HINMEI, TDNAME, TOTAL, TAX, SNO) VALUES "
            "(?, ?, 1, '2009-04-30', 'アレンジ', '山田　太郎', ?, ?, ?)",
            {dno, v.tscd, amount, amount / 10, v.sno});
        for (int g = 1; g <= v.goods; ++g)
            old.execute(
                "INSERT INTO T_URIAGES (DNO, EDA, SHNAME, SU, TANI, TANKA, KIN) VALUES (?, ?, ?, 1, 1, 1000, 1000)",
                {dno, std::int64_t{g}, "品物" + std::to_string(g)});
    }
}

Seikyu_Print_Result Print_Test::Write(const std::function<Seikyu_Print_Result()>& routine, std::int32_t (*preset)(),
                                      const std::string& title) {
    // These are EXPECT rather than ASSERT, so the routine still runs and the document is still
    // ended after a failed preset or start.
    EXPECT_EQ(preset(), 0);
    EXPECT_EQ(Draw_Call("StartDocument", {pa::Variant(Document().string()), pa::Variant(title)}), 0);
    const Seikyu_Print_Result result = routine();
    EXPECT_EQ(Draw_Call("EndDocument"), 0) << "the document is the caller's to end";
    return result;
}

std::vector<Page> Print_Test::Read(const std::string& file) const {
    fv::CTempFileList temp_files;
    fv::CDocumentFile document;
    document.SetTempFileList(&temp_files);
    std::vector<Page> pages;
    // Any result other than 1 from Open yields no pages, which the tests read as nothing written.
    if (document.Open(Document(file).string()) != 1) return pages;
    for (std::int32_t n = 1; n <= document.GetPageCount(); ++n) {
        fv::CDocumentPage page(&temp_files);
        document.ReadPage(page, n);
        // Values are applied before the page form is moved out, so each Page holds the printed
        // values.
        page.ApplyValues();
        pages.emplace_back(std::move(page.PageForm));
    }
    return pages;
}

}  // namespace billing_test
