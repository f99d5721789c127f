// The installation's slip forms, compiled by the build, hold every object
// the print routines fill: the names listed by python3-olefile, which reads
// each form file's "Contents" stream on its own and looks for every name as
// a length-prefixed code-page-932 string.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "testsupport/testsupport.h"

namespace {

// The objects of one section of a colour slip form, before the prefix.
std::vector<std::string> section_objects() {
    // Forty-seven base names are listed; the numbered families add 44 more, so each section has 91
    // names.
    std::vector<std::string> names = {
        "TITLE",     "PAGE",      "NO_L",      "DNO",       "KSHOHO",    "ONO",      "HTDATE_L", "HTDATE_YYYY",
        "HTDATE_YL", "HTDATE_MM", "HTDATE_ML", "HTDATE_DD", "HTDATE_DL", "JIKOKU",   "YOTO_L",   "YOTO",
        "TDTITLE",   "TDCD",      "TDZIP",     "TDTEL",     "TDADDR1",   "TDADDR2",  "TDNAME1",  "TDNAME2",
        "CNTITLE",   "CNCD",      "CNZIP",     "CNTEL",     "CNADDR1",   "CNADDR2",  "CNNAME1",  "CNNAME2",
        "HINSHU_L",  "HINSHU",    "MSG_L",     "MSG_BOX",   "TOKI_L",    "JYURYOIN", "JYURYO",   "BIKO",
        "SHOKEI",    "TAX",       "TOTAL",     "List1",     "List2",     "List3",    "List4"};
    // Appends base followed by each number from `from` to `to` inclusive, so ("LOGO", 1, 7) adds
    // LOGO1 to LOGO7.
    auto numbered = [&](const char* base, int from, int to) {
        for (int i = from; i <= to; ++i) names.push_back(base + std::to_string(i));
    };
    numbered("LOGO", 1, 7);
    numbered("MSG", 1, 4);
    numbered("TOKI", 1, 3);
    numbered("MOJI", 1, 5);
    for (const char* base : {"SHNM", "SU", "TANINM", "TANKA", "KIN"}) numbered(base, 1, 5);
    return names;
}

// Each of the 91 section names is taken once per prefix, giving 273 names such as S_TITLE, N_TITLE
// and J_TITLE.
std::vector<std::string> colour_form_objects() {
    std::vector<std::string> names;
    for (const char* prefix : {"S_", "N_", "J_"})
        for (const std::string& base : section_objects()) names.push_back(prefix + base);
    return names;
}

// The F1 note's names carry no section prefix: 18 listed, plus LOGO1 to LOGO7 and five of each
// item column, 50 in all.
std::vector<std::string> f1_objects() {
    std::vector<std::string> names = {"TDTEL",   "TDADDR1", "TDADDR2", "TDNAME1", "TDNAME2", "CNTEL",
                                      "CNADDR1", "CNADDR2", "CNNAME1", "CNNAME2", "HTDATE",  "DNO",
                                      "PAGE",    "YOTO",    "SHOKEI",  "TAX",     "TOTAL",   "BIKO"};
    for (int i = 1; i <= 7; ++i) names.push_back("LOGO" + std::to_string(i));
    for (const char* base : {"SHNM", "SU", "TANINM", "TANKA", "KIN"})
        for (int i = 1; i <= 5; ++i) names.push_back(base + std::to_string(i));
    return names;
}

// Thirty-seven listed names plus 4 HINSYU, 4 YOTO and 19 BIKO give the 64 that the test asserts.
std::vector<std::string> order_sheet_objects() {
    std::vector<std::string> names = {
        "TD_YUBAN",    "TD_JYUSYO1",   "TD_JYUSYO2",  "TD_NAME1",  "TD_NAME2",   "TD_TEL",      "CYU_YUBAN",
        "CYU_JYUSYO1", "CYU_JYUSYO2",  "CYU_NAME1",   "CYU_NAME2", "CYU_KANA",   "CYU_TEL",     "CORD_NO",
        "CITY",        "TENMEI",       "ORDER_NO",    "HINSYU_CD", "YOTO_CD",    "HAITATU_YMD", "HAITATU_TIME",
        "JYURYOHYO",   "HINMEI",       "SELGAIDO_NO", "SURYO",     "SAKUSEI_MM", "SAKUSEI_DD",  "HONBU",
        "SYOKEIHI",    "KINGAKU",      "HANADAI",     "TESURYO",   "SYOKEI",     "SYOHIZEI",    "SYOKEIHI2",
        "GOKEI",       "TORIATUKAISYA"};
    for (int i = 1; i <= 4; ++i) names.push_back("HINSYU" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) names.push_back("YOTO" + std::to_string(i));
    for (int i = 1; i <= 19; ++i) names.push_back("BIKO" + std::to_string(i));
    return names;
}

// The names of `names` that the form file lacks, one a line.
std::string missing_names(const std::string& form, const std::vector<std::string>& names) {
    // A name counts as present when its cp932 bytes, preceded by one byte holding their length,
    // occur anywhere in the stream. A name over 255 bytes makes bytes() raise, which shows up as a
    // nonzero exit code.
    const char* script = R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
contents = ole.openstream("Contents").read()
for name in sys.stdin.read().split("\n"):
    data = name.encode("cp932")
    if bytes([len(data)]) + data not in contents:
        print(name)
)";
    std::string list;
    // Names are joined by "\n" with no trailing break, so the script's split yields exactly the
    // given names and no extra one.
    for (const std::string& n : names) list += (list.empty() ? "" : "\n") + n;
    // The form's path is the script's only argument, and the name list goes in on stdin. The
    // output is each missing name followed by a newline.
    const auto result = testsupport::run_python(script, {std::string(SLIP_FORMS_DIR) + "/" + form}, list);
    // EXPECT rather than ASSERT, so a failed run still returns its output and the caller's
    // comparison also reports.
    EXPECT_EQ(result.exit_code, 0) << form;
    return result.out;
}

TEST(Slip_Forms, EveryFormHoldsEveryObjectItsPrintFills) {
    const std::vector<std::string> colour = colour_form_objects();
    // Guards the order sheet list against a silently wrong count before the form is checked.
    ASSERT_EQ(order_sheet_objects().size(), 64u);
    // All three colour forms must hold the same 273 prefixed names.
    for (const char* form : {"伝票Color枠.FVF", "伝票Color枠JFTD.FVF", "伝票Color.FVF"})
        EXPECT_EQ(missing_names(form, colour), "") << form;
    EXPECT_EQ(missing_names("F1Nohinsho.FVF", f1_objects()), "");
    EXPECT_EQ(missing_names("発注書.FVF", order_sheet_objects()), "");
    // The check itself finds a name that is not there.
    EXPECT_EQ(missing_names("F1Nohinsho.FVF", {"S_TDNAME1"}), "S_TDNAME1\n");
}

}  // namespace
