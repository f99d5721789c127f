/*
 * Writes the preset texts of the relay order entry into its text map, keyed by control name.
 * J_Slip_Clear picks by mode among three helpers: destination, orderer and the remaining fields.
 * Mode 0 runs all three in that order. Each preset code is paired with a label read from a fixed
 * position of a code table, or from the clear settings.
 */
#include "app/relay/j_slip_clear.h"

#include "app/core/values/value_routines.h"

namespace orvane::relay {

namespace {

// Every listed key gets the empty text; fields without a code leave nothing else to set.
void blank(J_Slip_Entry& e, std::initializer_list<const char*> fields) {
    for (const char* f : fields) e.text[f] = "";
}

void destination(J_Slip_Entry& e, const J_Code_Tables& t) {
    blank(e, {"In_TDCD", "In_TDTEL1", "In_TDTEL2", "In_TDTEL3", "In_TDOTHERTEL", "In_TDZIP", "In_TDADDR", "In_TDNAME",
              "In_TDKANA", "In_TDSETAI"});
    e.text["In_TDSEX"] = "4";
    // The label is taken by position, not looked up by the preset code. The sex table needs at
    // least four entries and the age table at least seven.
    e.text["L_TDSEX"] = t.Sex_Codes[3].name;
    e.text["In_TDOLD"] = "999";
    e.text["L_TDOLD"] = t.Age_Codes[6].name;
}

void orderer(J_Slip_Entry& e, const J_Code_Tables& t, const J_Clear_Settings& s) {
    blank(e, {"In_CNCD", "In_CNTEL1", "In_CNTEL2", "In_CNTEL3", "In_CNOTHERTEL", "In_CNZIP", "In_CNADDR", "In_CNNAME",
              "In_CNKANA"});
    e.text["In_Cmail"] = "1";
    // Position 1 of the mail table names the preset mail code "1".
    e.text["L_Cmail"] = t.Cmail_Codes[1].name;
    e.text["In_CNSEX"] = "4";
    e.text["L_CNSEX"] = t.Sex_Codes[3].name;
    e.text["In_CNOLD"] = "999";
    e.text["L_CNOLD"] = t.Age_Codes[6].name;
    // The collection method comes from the settings as its decimal text, and its name is the one
    // loaded with the settings, not read from a table.
    e.text["In_KSHOHO"] = std::to_string(s.Kshoho);
    e.text["L_KSHOHO"] = s.KshohoNm;
}

void rest(J_Slip_Entry& e, const J_Code_Tables& t, const J_Clear_Settings& s) {
    e.Ckeitai = 0;
    for (int i = 0; i < 3; ++i) {
        // Goods-row keys are the control name plus "(i)". Example: row 1's kind is "In_Hinshu(1)";
        // rows 0 to 2 are blanked.
        const std::string n = "(" + std::to_string(i) + ")";
        for (const char* f : {"In_Sgaido", "In_Hinshu", "L_Hinshu", "In_HinshuOther", "In_Hinmei"}) e.text[f + n] = "";
    }
    // Row 0 gets kind 10 only when the settings carry its name. Otherwise all three rows stay
    // blank.
    if (s.Hinshu10) {
        e.text["In_Hinshu(0)"] = "10";
        e.text["L_Hinshu(0)"] = *s.Hinshu10;
    }
    e.text["In_YOTO"] = "60";
    e.text["L_Yoto"] = "その他";
    e.text["In_Yotonm"] = "";
    e.text["In_JSU"] = "1";
    e.text["In_JTANI"] = "1";
    e.text["L_JTANI"] = "個";
    blank(e, {"In_JKIN", "In_JSHOKEIHI", "In_JHAITATU"});
    // The handling fee label is not blanked like the other amounts: it shows the settings' fee,
    // formatted as an amount.
    e.text["L_Tesu"] = Kingaku_Format(s.JTESU);
    blank(e, {"In_JTOTAL", "In_BIKO"});
    e.text["In_Msgcd"] = "999";
    e.text["L_MSGCD"] = t.Msg_Codes[5].name;
    blank(e, {"In_FDBUN", "In_Youcd", "o_Younm", "o_Youaddr", "o_Youtel", "o_Youfax", "In_HTDATEF", "In_HTDATET",
              "In_HTTIME"});
    e.text["In_JURYO"] = "999";
    e.text["L_JURYO"] = t.Juryo_Codes[2].name;
    blank(e, {"In_TANTO", "In_TOKI"});
}

}  // namespace

void J_Slip_Clear(int mode, J_Slip_Entry& entry, const J_Code_Tables& tables, const J_Clear_Settings& settings) {
    // Modes 1 and 2 touch only their own block. Mode 0 runs destination, orderer and then the
    // rest; any other mode leaves the entry as it was.
    if (mode == 0 || mode == 1) destination(entry, tables);
    if (mode == 0 || mode == 2) orderer(entry, tables, settings);
    if (mode == 0) rest(entry, tables, settings);
}

}  // namespace orvane::relay
