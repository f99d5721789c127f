// The customer and destination pickers: their filters (bound, matched
// literally), the refill when a changed filter is left, and the pick.
#include "slip_blocks_fixture.h"

#include <QComboBox>

#include "app/core/records/customer_records.h"
#include "app/slip_entry/b_slip_todoke.h"
#include "app/slip_entry/b_slip_tokuisaki.h"
#include "app/slip_entry/picker_queries.h"
#include "platform/forms/control_text.h"
#include "platform/forms/grid.h"
#include "platform/forms/grid_data_control.h"
#include "platform/forms/simulate.h"
#include "platform/log/log.h"
#include "testsupport/testsupport.h"

namespace {

namespace pf = platform::forms;
namespace sim = platform::forms::simulate;
using slip_fixture::Slip_Blocks;
using namespace orvane;

// Runs the pickers' own query builders straight against the data file, so filter rules are checked
// without opening a window. The codes are sorted, so the order a query returns does not matter.
class Pickers : public Slip_Blocks {
protected:
    // The codes a query gives, in code order.
    std::vector<std::int64_t> codes(const List_Query& q, const char* column) {
        std::vector<std::int64_t> out;
        platform::db::Database data(Data_Mdb_Path);
        for (const platform::db::Row& r : data.query(q.sql, q.params)) out.push_back(r.integer(column));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::int64_t> customers(const Tokuisaki_Picker_Filters& f) {
        return codes(Tokuisaki_Picker_Query(f), "TSCD");
    }
    std::vector<std::int64_t> destinations(const Todoke_Picker_Filters& f) {
        return codes(Todoke_Picker_Query(f), "TDCD");
    }
    using Codes = std::vector<std::int64_t>;
};

TEST_F(Pickers, CustomerFiltersMatchAsTheyShould) {
    Tokuisaki_Picker_Filters f;
    EXPECT_EQ(customers(f), (Codes{1, 2, 3, 4, 5})) << "a customer without code rows is listed";
    f.Tsname = "千葉";
    EXPECT_EQ(customers(f), (Codes{3, 4})) << "the name anywhere";
    f = {};
    // "0" finds none while "06" finds customers 3 and 4, so a partial phone part is not treated as
    // a prefix.
    f.Tstel1 = "0";
    EXPECT_EQ(customers(f), Codes{}) << "phone parts match exactly";
    f.Tstel1 = "06";
    EXPECT_EQ(customers(f), (Codes{3, 4}));
    f = {};
    f.Kshoho = "売掛";
    EXPECT_EQ(customers(f), (Codes{1, 3, 4})) << "not 5, whose method has no row";
    f.Sime = "25日";
    EXPECT_EQ(customers(f), (Codes{1}));
    // Filter_All in both combo filters stands for no condition, so all five customers come back
    // again.
    f.Kshoho = std::string(Filter_All);
    f.Sime = std::string(Filter_All);
    EXPECT_EQ(customers(f).size(), 5u);
    // Texts that are not a plain integer match no customer rather than being read as a list, range
    // or condition. f is cleared each time, and the plain "2" after the loop shows that a valid
    // code still finds its one row.
    for (const char* code : {"1,2", "-", "1 OR 1=1", "2.5"}) {
        f = {};
        f.Tscd = code;
        EXPECT_EQ(customers(f), Codes{}) << code;
    }
    f.Tscd = "2";
    EXPECT_EQ(customers(f), (Codes{2}));
    f = {};
    f.Tsname = "\" OR \"\"=\"";
    EXPECT_EQ(customers(f), Codes{}) << "a quote is just a character";
}

TEST_F(Pickers, DestinationFiltersMatchAsTheyShould) {
    Todoke_Picker_Filters f;
    EXPECT_EQ(destinations(f), (Codes{10, 11, 12}));
    f.Biko = "%";
    EXPECT_EQ(destinations(f), (Codes{12})) << "% is matched literally";
    f = {};
    f.Biko = "リボン";
    EXPECT_EQ(destinations(f), (Codes{10}));
    f = {};
    // Filters combine: the address part and the third phone part must both hold. A third part of
    // "000" then finds nothing.
    f.Tdaddr = "千代田区";
    f.Tdtel3 = "0002";
    EXPECT_EQ(destinations(f), (Codes{11}));
    f.Tdtel3 = "000";
    EXPECT_EQ(destinations(f), Codes{});
}

TEST_F(Pickers, ACustomerPickerRefillsOnlyWhenAChangedFilterIsLeft) {
    {
        platform::db::Database data(Data_Mdb_Path);
        // A customer with code 0 is added before the picker opens. The list therefore starts with
        // six rows, and the name filter below finds three, this row among them.
        data.execute("INSERT INTO M_TOKUISAKI (TSCD, TSNAME) VALUES (0, '千葉零')");
    }
    auto* picker = new B_Slip_Tokuisaki;
    picker->show_modeless();
    ASSERT_TRUE(sim::wait_active(picker));
    pf::GridDataControl* data = picker->Data1();
    EXPECT_EQ(data->Caption(), "6件");
    auto* kshoho = picker->control_as<QComboBox>("In_Kshoho");
    ASSERT_EQ(kshoho->currentText(), QStringLiteral("全て"));
    EXPECT_EQ(kshoho->count(), 3);

    // The grid's generation changes when the list is refilled. Passing focus through the name
    // field without typing must leave it unchanged.
    const auto generation = data->generation();
    picker->control("In_Tsname")->setFocus();
    picker->control("In_Tsaddr")->setFocus();
    settle();
    EXPECT_EQ(data->generation(), generation) << "left unchanged";

    picker->control("In_Tsname")->setFocus();
    settle();
    // Typing a name and then leaving the field is what triggers the refill through the name
    // filter.
    sim::commit_text(picker->control("In_Tsname")->focusWidget(), "千葉");
    picker->control("In_Tsaddr")->setFocus();
    settle();
    EXPECT_EQ(data->Caption(), "3件");

    // A row whose code is 0 keeps the window open; a customer row closes it.
    const int zero = picker->vaSpread1()->SearchCol(1, 1, 3, "0");
    const int four = picker->vaSpread1()->SearchCol(1, 1, 3, "4");
    ASSERT_GE(zero, 1);
    ASSERT_GE(four, 1);
    // Found is reset to 0 so each pick's effect shows. The code-0 row leaves it at 0, while
    // customer 4 sets it to -1 and loads that customer's name into Tokuisaki_Rec.
    Tokuisaki_Rec.Found = 0;
    emit picker->vaSpread1()->RowPick(1, zero);
    settle();
    EXPECT_FALSE(picker->is_unloaded());
    EXPECT_EQ(Tokuisaki_Rec.Found, 0);
    emit picker->vaSpread1()->RowPick(1, four);
    settle();
    EXPECT_TRUE(picker->is_unloaded());
    EXPECT_EQ(Tokuisaki_Rec.Found, -1);
    EXPECT_EQ(Tokuisaki_Rec.TSNAME, "千葉次郎");
}

TEST_F(Pickers, ADestinationPickOfAGoneCodeClosesWithNothingFound) {
    auto* picker = new B_Slip_Todoke;
    picker->show_modeless();
    ASSERT_TRUE(sim::wait_active(picker));
    EXPECT_EQ(picker->Data1()->Caption(), "3件");
    {
        platform::db::Database data(Data_Mdb_Path);
        data.execute("DELETE FROM M_TODOKE WHERE TDCD = 12");
    }
    // Found is set to -1 first, so a pick that finds nothing shows as the change to 0. Row 12 is
    // still listed although its record was deleted after the list was filled.
    Todoke_Rec.Found = -1;
    const int row = picker->vaSpread1()->SearchCol(1, 1, 3, "12");
    ASSERT_GE(row, 1);
    emit picker->vaSpread1()->RowPick(1, row);
    settle();
    EXPECT_TRUE(picker->is_unloaded());
    EXPECT_EQ(Todoke_Rec.Found, 0);
}

// A pick whose customer cannot be read and a filter whose query cannot run
// leave the picker open with the list as it was, and are logged with the
// field whose event ran.
TEST_F(Pickers, AFilterOrPickWhoseLookupFailsKeepsThePickerAsItWasAndIsLogged) {
    const std::filesystem::path log_file = dir / "log" / "Orvane.log";
    ASSERT_TRUE(platform::log::open(log_file));
    auto* picker = new B_Slip_Tokuisaki;
    picker->show_modeless();
    ASSERT_TRUE(sim::wait_active(picker));
    EXPECT_EQ(picker->Data1()->Caption(), "5件");
    // Renaming a table makes each query naming it fail with a no-such-table error, while the data
    // stays in the file.
    const auto rename = [](const char* table) {
        platform::db::Database data(Data_Mdb_Path);
        data.execute(std::string("ALTER TABLE ") + table + " RENAME TO GONE_" + table);
    };

    rename("M_SYSTEM_NOHINSHO_N");  // read by the customer's load, not by the list
    const int four = picker->vaSpread1()->SearchCol(1, 1, 5, "4");
    ASSERT_GE(four, 1);
    Tokuisaki_Rec.Found = 0;
    emit picker->vaSpread1()->RowPick(1, four);
    settle();
    EXPECT_FALSE(picker->is_unloaded());
    EXPECT_EQ(Tokuisaki_Rec.Found, 0);

    rename("M_TOKUISAKI");
    picker->control("In_Tsname")->setFocus();
    settle();
    sim::commit_text(picker->control("In_Tsname")->focusWidget(), "千葉");
    picker->control("In_Tsaddr")->setFocus();
    settle();
    EXPECT_EQ(picker->Data1()->Caption(), "5件") << "the list as it was";
    // The picker is unloaded and the log closed before the log file is read back.
    picker->unload();
    settle();
    platform::log::close();

    const std::string text = testsupport::read_file(log_file);
    // Each event's field tag must appear, and the rest of that same line must name the missing
    // table, tying each failure to the field whose event ran.
    for (const auto& [field, table] :
         {std::pair{"(vaSpread1): ", "M_SYSTEM_NOHINSHO_N"}, {"(In_Tsname): ", "M_TOKUISAKI"}}) {
        const std::size_t at = text.find(field);
        ASSERT_NE(at, std::string::npos) << field << "\n" << text;
        EXPECT_NE(text.substr(at, text.find('\n', at) - at).find(std::string("no such table: ") + table),
                  std::string::npos)
            << text;
    }
}

}  // namespace
