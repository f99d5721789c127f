// Enter walks the fields in their tab order: through the slip line, both
// address blocks, the terms, the goods header, the goods rows (code, name,
// quantity, unit, price, tax class), the total and the notes; the parent
// slip number only when it is shown, the relay fields only on relay slips,
// and never a field that only shows a value.
#include "slip_fixture.h"

#include "platform/forms/control_text.h"

namespace {

namespace pf = platform::forms;

class Enter_Order : public slip_fixture::Slip_Screen {
protected:
    // The fields the focus visits with Enter, from `first` until it comes
    // back to it (or after `limit` presses).
    std::vector<std::string> walk(std::string_view first, int limit = 120) {
        focus(first);
        std::vector<std::string> seen{focused()};
        for (int i = 0; i < limit; ++i) {
            enter();
            const std::string now = focused();
            if (now == seen.front()) break;
            seen.push_back(now);
        }
        return seen;
    }
};

std::vector<std::string> goods_rows() {
    std::vector<std::string> out;
    for (int j = 0; j < 5; ++j) {
        for (const char* name : {"In_SHCD", "In_SHNAME", "In_SU", "In_TANI", "In_TANKA", "In_KZKBN"})
            out.push_back(std::string(name) + "(" + std::to_string(j) + ")");
    }
    return out;
}

TEST_F(Enter_Order, AnOwnShopSlip) {
    // On credit, so that the billing method and the closing day are typed too.
    pf::set_control_text(control("In_KSHOHO"), "1");
    std::vector<std::string> expected = {
        "In_DENKBN", "In_HTDATE(0)", "In_HTDATE(1)", "In_HTDATE(2)", "In_HTTIME", "In_TDCD",   "In_TDTEL1", "In_TDTEL2",
        "In_TDTEL3", "In_TDZIP",     "In_TDADDR",    "In_TDNAME",    "In_TDBIKO", "In_CNCD",   "In_CNTEL1", "In_CNTEL2",
        "In_CNTEL3", "In_CNZIP",     "In_CNADDR",    "In_CNNAME",    "In_KSHOHO", "In_SKHOHO", "In_SIME",   "In_HINSHU",
        "In_YOTO",   "In_HINMEI",    "In_ONO",       "In_FDBUN",     "In_BIKO",
    };
    const std::vector<std::string> rows = goods_rows();
    expected.insert(expected.end(), rows.begin(), rows.end());
    expected.insert(expected.end(), {"In_TOTAL", "In_TOKI(0)", "In_TOKI(1)", "In_TOKI(2)"});
    EXPECT_EQ(walk("In_DENKBN"), expected);
}

TEST_F(Enter_Order, TheParentSlipNumberWhenItIsShown) {
    enter_field("In_DENKBN", -1, "2");
    focus("In_HTTIME");
    enter();
    EXPECT_EQ(focused(), "In_UCHINO");
    enter();
    EXPECT_EQ(focused(), "In_TDCD");
}

TEST_F(Enter_Order, ARelaySlip) {
    enter_field("In_DENKBN", -1, "1");
    focus("In_TDBIKO");
    enter();
    EXPECT_EQ(focused(), "In_CNCD") << "from the destination's remarks to the orderer";
    const std::vector<std::string> expected = {"In_BIKO",    "In_JSU",       "In_JTANI",   "In_JKIN",
                                               "In_JTESU",   "In_JSHOKEIHI", "In_JTOTAL",  "In_Youcd",
                                               "In_TOKI(0)", "In_TOKI(1)",   "In_TOKI(2)", "In_DENKBN"};
    focus("In_BIKO");
    std::vector<std::string> seen{focused()};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        enter();
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, expected);
}

}  // namespace
