// The presets of every clear mode, and what each mode leaves alone.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/relay/j_slip_clear.h"

namespace {

using orvane::relay::J_Clear_Settings;
using orvane::relay::J_Code_Tables_Init;
using orvane::relay::J_Slip_Clear;
using orvane::relay::J_Slip_Entry;

// Every field typed in, so that a clear shows what it touches.
J_Slip_Entry typed() {
    // Starts empty, so every field the clear does not set keeps whatever the loop below typed in.
    J_Slip_Entry e;
    // The list holds fields the full clear never touches (In_UCHINO, In_MAIL, In_ONO, L_Tax), so
    // the tests can show that they keep "typed".
    for (const char* f :
         {"In_UCHINO", "In_TDCD", "In_TDNAME", "In_TDSEX", "In_CNCD", "In_CNNAME", "In_Cmail", "In_MAIL", "In_KSHOHO",
          "In_Hinshu(0)", "In_Hinmei(2)", "In_YOTO", "In_JKIN", "In_ONO", "L_Tax", "In_HTDATEF", "In_JURYO", "In_TOKI"})
        e.text[f] = "typed";
    // A non-zero Ckeitai shows both the reset to 0 by mode 0 and its survival under every other
    // mode.
    e.Ckeitai = 2;
    return e;
}

// As the tests read it: payment code 1 with label 売掛, fee 1500 shown as "1,500", and the name for
// kind 10.
const J_Clear_Settings kSettings{1, "売掛", 1500, std::string("生花")};

TEST(SlipClear, FullClearPresets) {
    J_Slip_Entry e = typed();
    // Mode 0 is the full clear.
    J_Slip_Clear(0, e, J_Code_Tables_Init(), kSettings);
    const std::map<std::string, std::string> want{
        {"In_TDCD", ""},
        {"In_TDNAME", ""},
        {"In_TDSEX", "4"},
        {"L_TDSEX", "その他"},
        {"In_TDOLD", "999"},
        {"L_TDOLD", "不明"},
        {"In_CNCD", ""},
        {"In_Cmail", "1"},
        {"L_Cmail", "不要"},
        {"In_CNSEX", "4"},
        {"L_CNOLD", "不明"},
        {"In_KSHOHO", "1"},
        {"L_KSHOHO", "売掛"},
        {"In_Hinshu(0)", "10"},
        {"L_Hinshu(0)", "生花"},
        {"In_Hinmei(2)", ""},
        {"In_YOTO", "60"},
        {"L_Yoto", "その他"},
        {"In_Yotonm", ""},
        {"In_JSU", "1"},
        {"In_JTANI", "1"},
        {"L_JTANI", "個"},
        {"In_JKIN", ""},
        {"L_Tesu", "1,500"},
        {"In_Msgcd", "999"},
        {"L_MSGCD", "その他"},
        {"In_HTDATEF", ""},
        {"In_JURYO", "999"},
        {"L_JURYO", "不要"},
        {"In_TOKI", ""},
        // Never touched.
        {"In_UCHINO", "typed"},
        {"In_MAIL", "typed"},
        {"In_ONO", "typed"},
        {"L_Tax", "typed"},
    };
    // Streaming the field name tells which entry of the map failed.
    for (const auto& [field, text] : want) EXPECT_EQ(e.get(field), text) << field;
    EXPECT_EQ(e.Ckeitai, 0);
}

TEST(SlipClear, BlockClearsAndOtherModes) {
    const auto tables = J_Code_Tables_Init();
    J_Slip_Entry e = typed();
    // Mode 1 clears only the receiver block: the name is emptied, the sex preset to 4, and the
    // customer, items and Ckeitai are kept.
    J_Slip_Clear(1, e, tables, kSettings);
    EXPECT_EQ(e.get("In_TDNAME"), "");
    EXPECT_EQ(e.get("In_TDSEX"), "4");
    EXPECT_EQ(e.get("In_CNNAME"), "typed");
    EXPECT_EQ(e.get("In_Hinshu(0)"), "typed");
    EXPECT_EQ(e.Ckeitai, 2);

    e = typed();
    // Mode 2 clears the customer block and presets payment from these settings, code 0 labelled
    // 現金, leaving receiver and mail alone.
    J_Slip_Clear(2, e, tables, J_Clear_Settings{0, "現金", 0, std::nullopt});
    EXPECT_EQ(e.get("In_CNNAME"), "");
    EXPECT_EQ(e.get("In_KSHOHO"), "0");
    EXPECT_EQ(e.get("L_KSHOHO"), "現金");
    EXPECT_EQ(e.get("In_TDNAME"), "typed");
    EXPECT_EQ(e.get("In_MAIL"), "typed");

    // No kind 10 and no fee: both stay empty.
    e = typed();
    // A fee of 0 and a nullopt kind name leave the kind and fee fields empty rather than preset.
    J_Slip_Clear(0, e, tables, J_Clear_Settings{0, "現金", 0, std::nullopt});
    EXPECT_EQ(e.get("In_Hinshu(0)"), "");
    EXPECT_EQ(e.get("L_Hinshu(0)"), "");
    EXPECT_EQ(e.get("L_Tesu"), "");

    // Modes outside 0 to 2, whether just past, negative or large, change nothing at all.
    for (int mode : {3, -1, 99}) {
        J_Slip_Entry same = typed();
        J_Slip_Clear(mode, same, tables, kSettings);
        // A fresh typed() is the reference because it always builds the same entry.
        EXPECT_EQ(same.text, typed().text) << mode;
        EXPECT_EQ(same.Ckeitai, 2) << mode;
    }
}

}  // namespace
