#pragma once
// The stored document of the document-printer tests: four pages of the
// slip form (tests/forms/Slip.xml), written as the drawing control writes
// them (the form once, then each page's values).
//
//   1  amount and a two-line address
//   2  the stamp layer made opaque and hidden for this page: the page
//      below it is not printed, so the page is blank
//   3  amount, address and an immediately drawn text "特急" on the main layer
//   4  amount and an address ending in an external character (U+E000)
// The quantity field is never filled.

#include <QGuiApplication>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/model/form/fv_fed_object.h"

namespace fv {
class CGlyphSource;
class CTempFileList;
}  // namespace fv

namespace fv::docprinttest {

struct SlipPage {
    const char* amount;
    const char* address;  // lines separated by CR LF
};
inline constexpr SlipPage kSlipPages[] = {
    {"12,800", "東京都港区芝公園\r\n山田花子 様"},
    {"3,300", "名古屋市"},
    {"55,000", "横浜市中区"},
    {"7,700", "大阪市北区\uE000"},
};
inline constexpr const char* kSlipTitle = "納品書 四月分";
inline constexpr const char* kImmediateText = "特急";

inline void EnsureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "docprint_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static one is destroyed after the font database, and
    // with fonts registered at run time its destructor read freed memory.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

std::string SlipFormPath();
// The slip form as the drawing control reads it.
std::unique_ptr<FvFedObject> LoadSlipForm(CTempFileList& temp_files);
FvObject& ObjectNamed(const FvFedObject& form, const std::string& name);

struct SlipOptions {
    std::int32_t kind = 0;  // the user-header kind
    // With a password the document is locked in the container.
    std::string password;
    bool print_not_permitted = false;
    bool blank_nulls = false;
    // Collects the glyphs of external characters into the document's map.
    CGlyphSource* glyphs = nullptr;
};

// Writes the four pages into a new document.
void WriteSlipDocument(const std::string& path, CTempFileList& temp_files, const SlipOptions& options = {});

}  // namespace fv::docprinttest
