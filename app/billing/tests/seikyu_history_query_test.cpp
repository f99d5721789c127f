// The invoice list's query on a real DATA.mdb: each filter alone and
// together, in the order the screen builds them, and input that is no
// number or holds LIKE's wildcards.
#include <gtest/gtest.h>

#include "app/billing/seikyu_history_query.h"
#include "app/billing/tests/store_fixture.h"
#include "app/core/data/database_paths.h"
#include "platform/db/database.h"

namespace billing_test {
namespace {

using namespace orvane;

// Each test starts from four invoices: 9040002 has a % in its name, 8040001 has an _ in its name,
// and 10030001 has a closing date with a time of day. Together they exercise the number, date and
// LIKE handling of the query.
class History_Query : public Store {
protected:
    void SetUp() override {
        Store::SetUp();
        data(R"(
INSERT INTO T_SEIKYU (SNO, TSCD, SKDATE, SMDATE, CNNAME, TOTAL) VALUES
  (9040001, 1234, '2009-05-10', '2009-04-30', '山田花店', 1000),
  (9040002, 5, '2009-05-10', '2009-04-20', '100%ﾌﾗﾜｰ', 2000),
  (10030001, 5000, '2010-04-02', '2010-03-31 00:00:00', '鈴木商店', 3000),
  (8040001, 7, '2008-04-30', '2008-04-30', '山田_商会', 0);
)");
    }
    // The invoice numbers the query finds, in the table's order (by number).
    std::string Found(const Seikyu_History_Filters& f) {
        const List_Query q = Seikyu_History_Query(f);
        std::string out;
        // Each found SNO is joined with single spaces, so no matches gives "". The expected
        // strings list the numbers in ascending order.
        for (const auto& r : Data_Db().query(q.sql, q.params)) out += (out.empty() ? "" : " ") + r.text("SNO");
        return out;
    }
};

TEST_F(History_Query, EachFilterNarrowsTheListAndTheyCombine) {
    struct Case {
        const char* what;
        Seikyu_History_Filters f;
        const char* found;
    };
    // Starts from a default filter, where every field is blank, and lets one case's lambda set
    // only the fields it tests.
    auto with = [](auto set) {
        Seikyu_History_Filters f;
        set(f);
        return f;
    };
    // Worked results: "9,040,002" finds 9040002, so the commas are dropped. Month 4 alone finds
    // 2008-04-30, 2009-04-30 and 2009-04-20, but not 2010-03-31. Day 31 matches the date that
    // carries a time. 山田 with code 7 leaves out 9040001, which has the same name but code 1234.
    const Case cases[] = {
        {"nothing typed: every invoice", {}, "8040001 9040001 9040002 10030001"},
        {"invoice number", with([](auto& f) { f.Sno = "9,040,002"; }), "9040002"},
        {"customer code", with([](auto& f) { f.Tscd = "1234"; }), "9040001"},
        {"issue year 09 and number", with([](auto& f) {
             f.Sno = "9040001";
             f.SkYear = "09";
         }),
         "9040001"},
        {"closing month alone: April of every year", with([](auto& f) { f.SmMonth = "4"; }), "8040001 9040001 9040002"},
        {"closing day with a time of day", with([](auto& f) { f.SmDay = "31"; }), "10030001"},
        {"issue date whole", with([](auto& f) {
             f.SkYear = "10";
             f.SkMonth = "04";
             f.SkDay = "2";
         }),
         "10030001"},
        {"year 0 is 2000", with([](auto& f) { f.SmYear = "0"; }), ""},
        {"name part and code", with([](auto& f) {
             f.Tskana = "山田";
             f.Tscd = "7";
         }),
         "8040001"},
        {"a % in the name is a character", with([](auto& f) { f.Tskana = "%"; }), "9040002"},
        {"an _ in the name is a character", with([](auto& f) { f.Tskana = "_"; }), "8040001"},
        {"a quote in the name is a character", with([](auto& f) { f.Tskana = "\""; }), ""},
        {"a number field of only a comma matches nothing", with([](auto& f) { f.Sno = ","; }), ""},
        {"a month of only a minus matches nothing", with([](auto& f) { f.SmMonth = "-"; }), ""},
        {"blanks count as nothing typed", with([](auto& f) { f.Tscd = "  "; }), "8040001 9040001 9040002 10030001"},
    };
    // EXPECT keeps checking the remaining cases after a failure, and c.what names the failing
    // case.
    for (const Case& c : cases) EXPECT_EQ(Found(c.f), c.found) << c.what;
}

TEST_F(History_Query, TheListShowsTheDatesWithSlashes) {
    std::string shown;
    // The base SQL takes a WHERE appended directly. Only one row matches, so shown holds that
    // row's texts.
    for (const auto& r : Data_Db().query(Seikyu_History_Base_Sql() + " WHERE SNO = 10030001"))
        shown = r.text("SKDATE_TEXT") + " " + r.text("SMDATE_TEXT");
    // 2010-04-02 becomes 10/04/02, and 2010-03-31 00:00:00 becomes 10/03/31 with the time dropped.
    EXPECT_EQ(shown, "10/04/02 10/03/31");
}

}  // namespace
}  // namespace billing_test
