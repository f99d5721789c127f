#pragma once
// The working state of the PDF417 encoder, one per calling thread: the
// record layout the thread announced, the settings of the running encoding,
// the macro control block and the job (the bar-pattern text of the last
// encoding).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/barcode/pdf417/pdf417_settings.h"

namespace fv {

struct PdfMacroBlock;

// What an encoding tells of its symbol.
struct PdfSymbolInfo {
    std::int32_t patternSize = 0;     // bytes of the bar-pattern text, closing zero included
    std::uint16_t widthModules = 0;   // modules per row
    std::uint16_t heightModules = 0;  // rows × module height ÷ module width
    std::uint16_t padCodewords = 0;
    std::uint16_t macroCodewords = 0;
    std::uint16_t dataCodewords = 0;  // without the length descriptor
    std::uint16_t eccCodewords = 0;
    std::uint16_t kind = 0;  // 0 normal, 1 truncated
    std::uint16_t rows = 0;
    std::uint16_t columns = 0;
    std::uint16_t eccLevel = 0;
};

// The bar-pattern text of the last encoding and its shape.
struct PdfJob {
    std::string text;  // lines of element-width digits, each ended by a line feed
    int modules = 0;   // per row
    int rows = 0;
    int rowChars = 0;  // digits per line
    PdfSymbolInfo info;

    void Clear() {
        text.clear();
        modules = rows = rowChars = 0;
    }
};

struct PdfThreadContext {
    PdfThreadContext();
    ~PdfThreadContext();

    // Set by FvPdfVersionCheck: records are read in the current layout.
    bool LayoutIsCurrent = false;
    PdfEncoderSettings settings;
    // Made by the first macro encoding, dropped by the next plain one.
    std::unique_ptr<PdfMacroBlock> macro;
    // While the segments of a macro PDF417 are encoded.
    bool macroEncoding = false;
    PdfJob job;
    std::vector<std::uint16_t> codewords;  // working list of one encoding
};

// The calling thread's context, made on first use and destroyed with the
// thread; null when it cannot be made.
PdfThreadContext* CurrentPdfThreadContext();

}  // namespace fv
