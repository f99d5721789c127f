// The orderer's collection terms: filled from the customer or from the
// shop's defaults as the collection method changes, shown and editable as
// the customer allows; and the detail frame of the slip kind.
#include "slip_blocks_fixture.h"

#include "platform/forms/control_text.h"

namespace {

namespace pf = platform::forms;
using slip_fixture::Slip_Blocks;

class Customer_Terms : public Slip_Blocks {
protected:
    bool shown(std::string_view name) const { return control(name)->isVisible(); }
    bool enabled(std::string_view name) const { return control(name)->isEnabled(); }
    // A code the field's list does not hold, typed and left by a click
    // elsewhere (Enter would take the list's highlighted code).
    void type_and_leave(std::string_view name, std::string_view code) {
        type(name, code);
        focus("In_HTTIME");
    }
    // The customer code typed without leaving the field (no lookup yet).
    void customer_code(std::string_view code) { pf::set_control_text(control("In_CNCD"), std::string(code)); }
};

TEST_F(Customer_Terms, ACreditCustomersTermsFillInAndCannotBeTyped) {
    customer_code("1");
    enter_field("In_KSHOHO", -1, "1");
    EXPECT_EQ(text("L_KSHOHO"), "売掛");
    EXPECT_EQ(text("In_SKHOHO"), "1");
    EXPECT_EQ(text("L_SKHOHO"), "単発請求");
    EXPECT_EQ(text("In_KZHOHO"), "1");
    EXPECT_EQ(text("L_KZHOHO"), "請求単位");
    EXPECT_EQ(text("In_SIME"), "25");
    EXPECT_EQ(text("L_SIME"), "25日");
    for (const char* name : {"C_SKHOHO", "In_SKHOHO", "L_SKHOHO", "C_SIME", "In_SIME", "L_SIME"})
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_FALSE(enabled("In_SKHOHO"));
    EXPECT_FALSE(enabled("In_SIME"));
    EXPECT_TRUE(enabled("In_KSHOHO"));
}

TEST_F(Customer_Terms, ACashCustomerStaysCash) {
    pf::set_control_text(control("In_SIME"), "10");
    customer_code("2");
    enter_field("In_KSHOHO", -1, "1");
    EXPECT_EQ(text("L_KSHOHO"), "現金");
    EXPECT_EQ(text("In_SIME"), "10") << "the other terms are left as they are";

    enter_field("In_KSHOHO", -1, "0");
    EXPECT_FALSE(enabled("In_KSHOHO"));
    EXPECT_EQ(text("In_SIME"), "0");
    EXPECT_EQ(text("L_SIME"), "なし");
}

TEST_F(Customer_Terms, CreditWithoutACustomerLetsTheTermsBeTyped) {
    pf::set_control_text(control("In_SKHOHO"), "1");
    enter_field("In_KSHOHO", -1, "1");
    EXPECT_EQ(text("L_KSHOHO"), "売掛");
    EXPECT_EQ(text("In_SKHOHO"), "1") << "unchanged";
    EXPECT_TRUE(shown("In_SKHOHO"));
    EXPECT_TRUE(enabled("In_SKHOHO"));
    EXPECT_TRUE(enabled("In_SIME"));

    // An unknown billing method falls back to the shop's; a closing day
    // that is not offered becomes none.
    type_and_leave("In_SKHOHO", "7");
    EXPECT_EQ(text("In_SKHOHO"), "0");
    EXPECT_EQ(text("L_SKHOHO"), "繰越請求");
    type_and_leave("In_SIME", "15");
    EXPECT_EQ(text("In_SIME"), "0");
    EXPECT_EQ(text("L_SIME"), "なし");
    enter_field("In_SIME", -1, "20");
    EXPECT_EQ(text("L_SIME"), "20日");
}

TEST_F(Customer_Terms, CashAndUnknownMethodsTakeTheShopsDefaults) {
    struct Case {
        const char* typed;
        const char* field_after;
        const char* label_after;
    };
    // An unknown method is emptied while it is typed, and left as cash.
    for (const Case c : {Case{"0", "0", "現金"}, Case{"5", "0", "現金"}}) {
        customer_code("1");
        enter_field("In_KSHOHO", -1, "1");
        ASSERT_EQ(text("In_SIME"), "25");
        customer_code("");
        type_and_leave("In_KSHOHO", c.typed);
        EXPECT_EQ(text("In_KSHOHO"), c.field_after) << c.typed;
        EXPECT_EQ(text("L_KSHOHO"), c.label_after) << c.typed;
        EXPECT_EQ(text("In_SKHOHO"), "0") << c.typed;
        EXPECT_EQ(text("L_SKHOHO"), "繰越請求") << c.typed;
        EXPECT_EQ(text("In_KZHOHO"), "0") << c.typed;
        EXPECT_EQ(text("In_SIME"), "0") << c.typed;
        EXPECT_EQ(text("L_SIME"), "なし") << c.typed;
        EXPECT_FALSE(shown("In_SKHOHO")) << c.typed;
        EXPECT_FALSE(shown("C_SIME")) << c.typed;
    }
}

TEST_F(Customer_Terms, AnUnknownMethodIsEmptiedAsItIsTyped) {
    customer_code("1");
    enter_field("In_KSHOHO", -1, "1");
    type("In_KSHOHO", "5");
    EXPECT_EQ(text("In_KSHOHO"), "");
    EXPECT_EQ(text("L_KSHOHO"), "");
    EXPECT_EQ(text("In_SIME"), "0");
    EXPECT_EQ(text("L_SIME"), "なし");
}

TEST_F(Customer_Terms, TheSlipKindSwitchesTheDetailFrames) {
    enter_field("In_DENKBN", -1, "2");
    EXPECT_TRUE(shown("J_Meisai"));
    EXPECT_FALSE(shown("P_Meisai"));
    EXPECT_TRUE(shown("In_UCHINO"));
    EXPECT_TRUE(shown("L_UCHINO"));
    enter_field("In_DENKBN", -1, "1");
    EXPECT_TRUE(shown("J_Meisai"));
    EXPECT_FALSE(shown("In_UCHINO"));
    type_and_leave("In_DENKBN", "3");
    EXPECT_TRUE(shown("J_Meisai")) << "an unknown kind leaves the frames";
    EXPECT_EQ(text("L_DENKBN"), "");
    enter_field("In_DENKBN", -1, "0");
    EXPECT_TRUE(shown("P_Meisai"));
    EXPECT_FALSE(shown("J_Meisai"));
}

}  // namespace
