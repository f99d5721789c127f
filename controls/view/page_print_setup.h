#pragma once
// CPagePrintSetup: the geometry of one page as it will print: the
// document's paper from the page's settings, and from it the effective
// paper (the page extent the view lays out), orientation, print scale and
// unprintable margins. The page view prepares one for its current page.
//
// So far the page keeps the document's own values: its paper, turned for
// a landscape page, a missing size taken from the page's form, else A4;
// margins 0; the document's scale. Matching the paper to the printer's
// papers by PrintMode belongs to printing.

#include <cstdint>
#include <string>

namespace fv {

class CFvViewCtrl;
class CPageSettings;
class FvFedObject;

// Whether a paper stored upright is turned for this orientation.
bool IsTurned(std::int32_t orientation);

class CPagePrintSetup {
public:
    // Takes the document paper from the settings and works the page out;
    // `page_form` gives a missing paper size. False when the document's
    // own values were used (always, so far).
    bool Prepare(const CPageSettings* settings, CFvViewCtrl& control, const FvFedObject* page_form);

    // The document paper (form units; orientation 1 portrait, 2 landscape).
    std::string DocumentPaperName;
    std::int32_t DocumentPaperCode = 0;
    std::int32_t DocumentPaperWidth = 0;
    std::int32_t DocumentPaperLength = 0;
    std::int32_t DocumentOrientation = 1;
    std::int32_t DocumentPrintScale = 100;
    // The page as it prints.
    std::string PaperNameText;
    std::int32_t PaperCode = 0;
    std::int32_t PaperWidth = 0;
    std::int32_t PaperLength = 0;
    std::int32_t Orientation = 1;
    double PrintScale = 100;
    std::int32_t MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
    const CPageSettings* Settings = nullptr;

private:
    void CopyFromPageSettings(const CPageSettings* settings);
    void UseDocumentValues(const FvFedObject* page_form);
};

}  // namespace fv
