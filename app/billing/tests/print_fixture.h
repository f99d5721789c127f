#pragma once
// Invoice printing on real parts: the database files of a new installation
// (Store), the installation's compiled invoice forms, a real drawing control
// (the build's engine libraries registered in a test registry, the local
// CUPS queues as its printers). Invoices are stored both as committed candidates of a run
// (W_SEIKYU ticked, W_SEIKYUS) and as the invoices they became (T_SEIKYU in
// DATA.mdb, the billed slips and their goods lines in OldDATA.mdb), so that
// the run print and the reissue print the same invoice. Documents are read
// back page by page with the engine's document reader.

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/billing/seikyu_print.h"
#include "app/billing/tests/store_fixture.h"
#include "engine/model/form/fv_fed_object.h"

namespace billing_test {

using orvane::Seikyu_Print_Result;

// One page of a written document, its values applied.
class Page {
public:
    explicit Page(std::unique_ptr<fv::FvFedObject> form) : form_(std::move(form)) {}
    const fv::FvObject* Find(const std::string& name) const;
    std::string Value(const std::string& name) const;  // "" for a fixed text
    // A field's or cell's value as its mask shows it on the paper.
    std::string Shown(const std::string& name) const;
    std::string Shown_Cell(const std::string& list, int column, int row) const;
    std::string Cell(const std::string& list, int column, int row) const;
    // Every cell of a list row joined with "|".
    std::string Row(const std::string& list, int row) const;
    int List_Columns(const std::string& list) const;
    int List_Rows(const std::string& list) const;

private:
    std::unique_ptr<fv::FvFedObject> form_;
};

// An invoice to store.
struct Invoice {
    std::int64_t tscd = 2;
    std::int64_t sno = 9040001;
    std::string name = "花山商店";
    std::string zip = "100-0002";
    std::string address = "東京都千代田区丸の内1-1";
    std::string smdate = "2009-04-30";
    std::int64_t skhoho = 0;
    std::int64_t zenzan = 50000, nyukin = 30000, kaiage = 10800, tax = 800, total = 30800;
    int slips = 1;                   // slips dated 30 April, numbers tscd * 1000 + 1 ...
    int goods = 1;                   // goods lines of each slip: 品物1 ..., 1 本 at 1,000 yen
    std::string logo1 = "候補の店";  // the shop's first line kept with the candidate
    bool archived = false;           // the invoice row in OldDATA.mdb rather than DATA.mdb
};

class Print_Test : public Store {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    void Store_Invoice(const Invoice& invoice);
    // Starts Seikyu.cid on `preset`'s paper, runs `routine`, ends the document.
    Seikyu_Print_Result Write(const std::function<Seikyu_Print_Result()>& routine, std::int32_t (*preset)(),
                              const std::string& title = "請求書");
    std::vector<Page> Read(const std::string& file = "Seikyu.cid") const;
    std::filesystem::path Document(const std::string& file = "Seikyu.cid") const { return data_folder / file; }

    testsupport::ScopedRegistry registry;
    std::filesystem::path data_folder;
    QWidget host;  // the menu bar stand-in that holds the drawing control
};

}  // namespace billing_test
