/*
 * Holds the fixed table of paper codes with their PWG names, list names and sizes, and looks it up
 * by code or by PWG name with a linear scan over the table. WithinOnePercent gives the tolerance
 * used when paper sizes are compared.
 */
#include "platform/printing/paper_table.h"

#include <array>
#include <cstdlib>

namespace platform::printing {
namespace {

// Codes are unique and rising, with gaps. Sizes that share a shape (codes 1, 2 and 18) give a PWG
// name only to the first. Codes 4, 35 and 39 are the landscape sheets, with width above length,
// for example Ledger at 4318 × 2794.
constexpr std::array kPapers{
    PaperType{1, "na_letter_8.5x11in", "Letter", 2159, 2794},
    PaperType{2, "", "Letter Small", 2159, 2794},
    PaperType{3, "na_ledger_11x17in", "Tabloid", 2794, 4318},
    PaperType{4, "", "Ledger", 4318, 2794},
    PaperType{5, "na_legal_8.5x14in", "Legal", 2159, 3556},
    PaperType{6, "na_invoice_5.5x8.5in", "Statement", 1397, 2159},
    PaperType{7, "na_executive_7.25x10.5in", "Executive", 1841, 2667},
    PaperType{8, "iso_a3_297x420mm", "A3", 2970, 4200},
    PaperType{9, "iso_a4_210x297mm", "A4", 2100, 2970},
    PaperType{10, "", "A4 Small", 2100, 2970},
    PaperType{11, "iso_a5_148x210mm", "A5", 1480, 2100},
    PaperType{12, "jis_b4_257x364mm", "B4 (JIS)", 2570, 3640},
    PaperType{13, "jis_b5_182x257mm", "B5 (JIS)", 1820, 2570},
    PaperType{14, "na_foolscap_8.5x13in", "Folio", 2159, 3302},
    PaperType{15, "na_quarto_8.5x10.83in", "Quarto", 2150, 2750},
    PaperType{16, "na_10x14_10x14in", "10x14", 2540, 3556},
    PaperType{17, "", "11x17", 2794, 4318},
    PaperType{18, "", "Note", 2159, 2794},
    PaperType{19, "na_number-9_3.875x8.875in", "Envelope #9", 984, 2254},
    PaperType{20, "na_number-10_4.125x9.5in", "Envelope #10", 1048, 2413},
    PaperType{21, "na_number-11_4.5x10.375in", "Envelope #11", 1143, 2635},
    PaperType{22, "na_number-12_4.75x11in", "Envelope #12", 1206, 2794},
    PaperType{23, "na_number-14_5x11.5in", "Envelope #14", 1270, 2921},
    PaperType{24, "na_c_17x22in", "C size sheet", 4318, 5588},
    PaperType{25, "na_d_22x34in", "D size sheet", 5588, 8636},
    PaperType{26, "na_e_34x44in", "E size sheet", 8636, 11176},
    PaperType{27, "iso_dl_110x220mm", "Envelope DL", 1100, 2200},
    PaperType{28, "iso_c5_162x229mm", "Envelope C5", 1620, 2290},
    PaperType{29, "iso_c3_324x458mm", "Envelope C3", 3240, 4580},
    PaperType{30, "iso_c4_229x324mm", "Envelope C4", 2290, 3240},
    PaperType{31, "iso_c6_114x162mm", "Envelope C6", 1140, 1620},
    PaperType{32, "iso_c6c5_114x229mm", "Envelope C65", 1140, 2290},
    PaperType{33, "iso_b4_250x353mm", "Envelope B4", 2500, 3530},
    PaperType{34, "iso_b5_176x250mm", "Envelope B5", 1760, 2500},
    PaperType{35, "", "Envelope B6", 1760, 1250},
    PaperType{36, "om_italian_110x230mm", "Envelope Italy", 1100, 2300},
    PaperType{37, "na_monarch_3.875x7.5in", "Envelope Monarch", 984, 1905},
    PaperType{38, "na_personal_3.625x6.5in", "6 3/4 Envelope", 920, 1651},
    PaperType{39, "", "US Std Fanfold", 3778, 2794},
    PaperType{40, "na_fanfold-eur_8.5x12in", "German Std Fanfold", 2159, 3048},
    PaperType{41, "", "German Legal Fanfold", 2159, 3302},
    PaperType{43, "jpn_hagaki_100x148mm", "Japanese Postcard", 1000, 1480},
    PaperType{70, "iso_a6_105x148mm", "A6", 1050, 1480},
    PaperType{71, "jpn_kaku2_240x332mm", "Japanese Envelope Kaku #2", 2400, 3320},
    PaperType{73, "jpn_chou3_120x235mm", "Japanese Envelope Chou #3", 1200, 2350},
    PaperType{74, "jpn_chou4_90x205mm", "Japanese Envelope Chou #4", 900, 2050},
};

}  // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const PaperType> PaperTypes() { return kPapers; }

// Returns nullptr for any code the table lacks, such as kPaperUser (256) or a form code from
// kFirstFormCode up; callers then look elsewhere.
const PaperType* PaperByCode(int code) {
    for (const PaperType& p : kPapers)
        if (p.code == code) return &p;
    return nullptr;
}

const PaperType* PaperByPwg(std::string_view pwg) {
    // An empty name would match the entries that have no PWG name, so it is refused before the
    // scan.
    if (pwg.empty()) return nullptr;
    for (const PaperType& p : kPapers)
        if (pwg == p.pwg) return &p;
    return nullptr;
}

// The bound is |reference| / 100 truncated, and the test is strict. For a reference of 2970 the
// bound is 29, so values from 2942 to 2998 pass and 2999 does not.
bool WithinOnePercent(int value, int reference) { return std::abs(value - reference) < std::abs(reference) / 100; }

}  // namespace platform::printing
