/*
 * Turns a parameter record into one PDF417 symbol. PreparePdfEncoding rebuilds the thread's
 * settings from the record, and EncodePdfRecord compacts the data behind a reserved
 * length-descriptor slot. WritePdfSymbol then sizes, fills and error-corrects the layout and
 * writes its pattern text into the thread's job, and StorePdfSymbolResults copies the job's shape
 * back into the record. These steps share the context's settings, codeword list and job, so they
 * run in that order on one thread. EncodePdfDummy runs the same path on the dummy buffer only to
 * size the elements.
 */
#include "engine/barcode/pdf417/pdf417_encoder.h"

#include <algorithm>
#include <limits>

#include "engine/barcode/pdf417/pdf417_compaction.h"
#include "engine/barcode/pdf417/pdf417_layout.h"
#include "engine/barcode/pdf417/pdf417_macro.h"
#include "engine/barcode/pdf417/pdf417_units.h"

namespace fv {
namespace {

// Info fields are 16-bit; a larger product, such as element width times modules above 65535, is
// stored as 65535, and a negative one as 0.
std::uint16_t Info16(std::int64_t value) {
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint16_t>::max()));
}

std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

PdfSymbolInfo InfoOf(const PdfLayout& layout) {
    PdfSymbolInfo info;
    info.patternSize = static_cast<std::int32_t>(PdfPatternTextSize(layout));
    info.widthModules = static_cast<std::uint16_t>(layout.WidthModules());
    // Height is counted in module-width units: 10 rows with module height 3 and module width 1
    // give 30.
    info.heightModules = static_cast<std::uint16_t>(layout.rows * layout.moduleHeight / layout.moduleWidth);
    info.padCodewords = static_cast<std::uint16_t>(layout.padCount);
    info.macroCodewords = static_cast<std::uint16_t>(layout.macroCount);
    // dataCount includes the length descriptor at position 0, which the record's data count leaves
    // out.
    info.dataCodewords = static_cast<std::uint16_t>(layout.dataCount - 1);
    info.eccCodewords = static_cast<std::uint16_t>(layout.eccCount);
    info.kind = layout.kind;
    info.rows = static_cast<std::uint16_t>(layout.rows);
    info.columns = static_cast<std::uint16_t>(layout.columns);
    info.eccLevel = static_cast<std::uint16_t>(layout.eccLevel);
    return info;
}

// The modules of the first line of a pattern text.
int ModulesOfFirstLine(const std::string& text) {
    int modules = 0;
    for (const char c : text) {
        if (c == '\n') break;
        modules += c - '0';
    }
    return modules;
}

}  // namespace

int PreparePdfEncoding(PdfThreadContext& context, FvPdfParam& record, bool macro_segment) {
    if (!macro_segment) {
        // A plain encoding is refused while macro segments are being encoded; otherwise it drops
        // any macro block left by an earlier macro encoding.
        if (context.macroEncoding) return -21;
        context.macro.reset();
    }
    // The settings start from defaults each time, so nothing from an earlier record carries over.
    context.settings = PdfEncoderSettings{};
    return ApplyPdfRecordSettings(context.settings, record);
}

int WritePdfSymbol(PdfThreadContext& context, std::span<std::uint16_t> data, std::span<const std::uint16_t> macro) {
    PdfLayout layout;
    if (SizePdfSymbol(context.settings, static_cast<int>(data.size()), static_cast<int>(macro.size()), layout) != 0)
        return -10;
    FillPdfCodewords(layout, data, macro);
    PdfJob& job = context.job;
    WritePdfPatternText(layout, context.settings.rotation, job.text);
    job.modules = ModulesOfFirstLine(job.text);
    // Every line ends in a line feed. The first feed's position is therefore the digit count of
    // one line, and the text length divided by that count plus one gives the rows, provided all
    // lines are as long as the first.
    job.rowChars = static_cast<int>(job.text.find('\n'));
    job.rows = static_cast<int>(job.text.size() / static_cast<std::size_t>(job.rowChars + 1));
    job.info = InfoOf(layout);
    return 0;
}

void StorePdfSymbolResults(FvPdfParam& r, const PdfJob& job) {
    const PdfSymbolInfo& info = job.info;
    r.InfoRows = info.rows;
    r.InfoColumns = info.columns;
    // These use the element sizes the record held on entry; ElementMode 2 recomputes those only
    // further down.
    r.InfoPixelWidth = Info16(std::int64_t{r.ElementWidth} * info.widthModules);
    r.InfoPixelHeight = Info16(std::int64_t{r.ElementHeight} * info.heightModules);
    r.InfoKind = info.kind;
    r.InfoEccLevel = info.eccLevel;
    r.InfoPadCodewords = info.padCodewords;
    r.InfoMacroCodewords = info.macroCodewords;
    r.InfoDataCodewords = info.dataCodewords;
    r.InfoEccCodewords = info.eccCodewords;
    r.InfoPatternSize = info.patternSize;
    // Without rows or modules there is nothing to scale, and the element width below would divide
    // by zero.
    if (job.modules <= 0 || job.rows <= 0) return;

    const Size dpi = PdfSizingResolution(r);
    if (r.ElementMode == 2) {
        // The form width in pixels is shared out over the modules, at least 1 each: 340 pixels
        // over 69 modules give 4, and a 3:1 height ratio then gives 12.
        r.ElementWidth = std::max(1, PdfFormToPixels(r.Width, dpi.cx) / job.modules);
        r.ElementHeight =
            Clamp32(std::max<std::int64_t>(1, std::int64_t{r.ElementWidth} * r.RatioHeight / r.RatioWidth));
    }
    // The symbol sizes are converted back from whole-pixel element sizes, so they can come out
    // below a requested width that does not divide evenly.
    r.SymbolWidth = PdfPixelsToForm(std::int64_t{r.ElementWidth} * job.modules, dpi.cx);
    r.SymbolHeight = PdfPixelsToForm(std::int64_t{r.ElementHeight} * job.rows, dpi.cy);
}

int EncodePdfRecord(PdfThreadContext& context, FvPdfParam& record, bool as_macro) {
    const bool macro = as_macro || record.Macro != 0;
    if (const int prepared = PreparePdfEncoding(context, record, macro); prepared != 0) return prepared;
    if (record.DataLength < 0 || record.DataLength > kPdfMaxInputLength) return -10;
    // A null Data pointer counts as empty whatever DataLength says.
    const std::span<const std::uint8_t> data(record.Data,
                                             record.Data ? static_cast<std::size_t>(record.DataLength) : 0);

    std::vector<std::uint16_t> control;
    // The control block is built before the capacity bound so that its size enters that bound.
    if (macro) BuildSinglePdfMacroBlock(context, record, data, control);
    const int capacity = PdfCapacityBound(context.settings, macro, static_cast<int>(control.size()));
    if (capacity < 0) return -10;

    std::vector<std::uint16_t>& codewords = context.codewords;
    // Slot 0 is kept for the length descriptor that FillPdfCodewords writes later, which is why
    // compaction gets capacity − 1.
    codewords.assign(1, 0);
    // Compaction stops when its budget runs out, so fewer bytes taken than given means the data do
    // not fit.
    if (CompactPdfData(data, capacity - 1, codewords) < data.size()) return -10;
    if (const int written = WritePdfSymbol(context, codewords, control); written != 0) return written;
    StorePdfSymbolResults(record, context.job);
    return 0;
}

int EncodePdfDummy(PdfThreadContext& context, FvPdfParam& record, bool as_macro) {
    const std::uint8_t* data = record.Data;
    const std::int32_t length = record.DataLength;
    // The dummy buffer stands in as the data, so the element sizes come out as for the dummy text;
    // the caller's pointer and length are restored afterwards.
    record.Data = reinterpret_cast<const std::uint8_t*>(record.DummyBuffer);
    record.DataLength = record.DummyBuffer != nullptr ? record.DummyLength : 0;
    const int result = EncodePdfRecord(context, record, as_macro);
    record.Data = data;
    record.DataLength = length;
    // Clearing the job ensures the dummy pattern is never painted in place of the real one.
    context.job.Clear();
    return result;
}

}  // namespace fv
