#pragma once
// Slip printing on real parts: DATA.mdb, OldDATA.mdb and Temp.Mdb of a new
// installation in a temporary folder, the installation's compiled slip
// forms, a real drawing control (FvCore registered in a test registry, the
// local CUPS queues as its printers), "today" 15 March 2010. Documents are
// read back page by page with the engine's document reader.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/form/fv_fed_object.h"
#include "platform/db/database.h"
#include "sample_slip.h"
#include "testsupport/shop/shop_store.h"
#include "testsupport/testsupport.h"

namespace slip_print_test {

namespace db = platform::db;

// One page of a written document, its values applied.
class Page {
public:
    explicit Page(std::unique_ptr<fv::FvFedObject> form) : form_(std::move(form)) {}
    const fv::FvObject& Object(const std::string& name) const;
    std::string Value(const std::string& name) const;  // a field's value, "" for a fixed text
    bool Visible(const std::string& name) const;
    std::uint32_t Text_Color(const std::string& name) const;
    std::uint32_t Fill_Color(const std::string& name) const;
    std::uint32_t Line_Color(const std::string& name) const;
    std::int32_t Alignment(const std::string& name) const;  // the model's code: 1 left, 2 right
    std::string Cell(const std::string& list, int column, int row) const;
    std::uint32_t Cell_Fill(const std::string& list, int column, int row) const;

private:
    std::unique_ptr<fv::FvFedObject> form_;
};

class Slip_Print : public testsupport::Shop_Store {
protected:
    Slip_Print() : Shop_Store("slipprint") {}
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Stores a slip in DATA.mdb, OldDATA.mdb or, as a print copy, Temp.Mdb.
    enum class File { Data, OldData, Temp };
    void Store(const Slip& slip, File file = File::Data);
    // A layout pattern of M_SYSTEM_NOHINSHO_N: per copy {DENSHU, TD, CN, KZ, PR_COLOR}.
    void Pattern(std::int64_t number, const std::vector<std::array<int, 5>>& copies);
    // A customer of M_TOKUISAKI with layout pattern `pattern`.
    void Customer(std::int64_t code, std::int64_t pattern);

    // The delivery slip of `dno` written the way the print request writes
    // it, without the request's preset and preview: the print copy, the
    // document "slip.cid", the layout run. The run's result.
    std::string Write_Slip(std::int64_t dno);
    // The same for whatever the print copy holds (slips stored in Temp.Mdb).
    std::string Write_Copy();
    // The pages of a document of the report data folder.
    std::vector<Page> Read(const std::string& file) const;
    std::filesystem::path Document(const std::string& file) const { return data_folder / file; }
    // A statement through the sqlite3 program, an independent reader.
    static std::string sql(const std::filesystem::path& file, const std::string& statement);

    testsupport::ScopedRegistry registry;
    std::filesystem::path data_folder;
};

}  // namespace slip_print_test
