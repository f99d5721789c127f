// Arbitrary parameters and data for the PDF417 encoder: one symbol sized,
// drawn and given dummy data, then a macro set of up to three records
// encoded and painted. Every painted rectangle must be normalised.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <string>
#include <vector>

#include "engine/barcode/barcode_rect_sink.h"
#include "engine/barcode/pdf417/pdf417_entry_points.h"

namespace {

// A sink that stops the process with a trap when the encoder breaks a painting rule, so the fuzzer
// records it as a crash.
class CheckingSink : public fv::BarcodeRectSink {
public:
    explicit CheckingSink(fv::Size dpi) : dpi_(dpi) {}
    fv::Size Resolution() const override { return dpi_; }
    // depth_ counts SaveState calls minus RestoreState calls; a restore with no matching save
    // drives it below zero.
    void SaveState() override { ++depth_; }
    void RestoreState() override {
        if (--depth_ < 0) __builtin_trap();
    }
    void PaintRectangle(const fv::Rect& r) override {
        // Each rectangle must have left not greater than right and top not greater than bottom,
        // and must be painted inside exactly one open saved state.
        if (r.left > r.right || r.top > r.bottom || depth_ != 1) __builtin_trap();
    }

private:
    fv::Size dpi_;
    int depth_ = 0;
};

// This starts from the FvPdfInitialize defaults and then overwrites each listed field from the
// input. The ranges include zero and negative values, so the encoder also meets blocks it has to
// refuse.
void Fill(FuzzedDataProvider& in, FvPdfParam& p) {
    fv::FvPdfInitialize(&p);
    // Both bounds are inclusive; once the input runs out, the provider returns low.
    const auto pick = [&in](int low, int high) { return in.ConsumeIntegralInRange<std::int32_t>(low, high); };
    p.DpiX = pick(-10, 2400);
    p.DpiY = pick(-10, 2400);
    p.Scale = pick(-5, 400);
    p.Left = pick(-2000000, 2000000);
    p.Top = pick(-2000000, 2000000);
    p.Width = pick(-100000, 15000000);
    p.DummyPattern = pick(0, 1);
    p.DummyKind = pick(0, 4);
    p.DummyLength = pick(-1, 3000);
    p.DummyCalcSize = pick(0, 1);
    p.FixedModule = pick(0, 1);
    p.ModuleRows = pick(0, 95);
    p.ModuleColumns = pick(0, 32);
    p.AdjustType = pick(0, 4);
    p.ElementMode = pick(0, 3);
    p.ElementWidth = pick(-2, 12);
    p.ElementHeight = pick(-2, 40);
    p.AspectWidth = pick(-1, 12);
    p.AspectHeight = pick(-1, 12);
    p.CorrectWidth = pick(-1, 12);
    p.CorrectHeight = pick(-1, 40);
    p.EccSelect = pick(0, 3);
    p.EccLevel = pick(-1, 9);
    p.EccPercent = pick(-120, 450);
    p.Flip = pick(0, 4);
    // The last value is not a multiple of 256 like the others.
    static constexpr std::array kRotations = {0, 256, 512, 768, 100};
    p.Rotation = kRotations[static_cast<std::size_t>(pick(0, 4))];
    p.Invert = pick(0, 1);
    p.Truncate = pick(0, 1);
    p.AutoRows = pick(0, 1);
    p.AutoColumns = pick(0, 1);
    p.RatioWidth = pick(0, 27);
    p.RatioHeight = pick(0, 27);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider in(bytes, size);
    fv::FvPdfVersionCheck();
    // The strings live in arrays for the whole call because DummyText, FileID, FileName and Data
    // point into them.
    std::array<FvPdfParam, 3> records{};
    std::array<std::string, 3> data;
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < records.size(); ++i) {
        Fill(in, records[i]);
        texts[i] = in.ConsumeRandomLengthString(64);
        records[i].DummyText = texts[i].c_str();
    }
    FvPdfParam& first = records[0];
    // Only the first record carries the macro settings, and it acts as the parent of the set.
    first.Macro = in.ConsumeBool() ? 1 : 0;
    first.BlockCount = in.ConsumeBool() ? 1 : 0;
    first.Checksum = in.ConsumeBool() ? 1 : 0;
    first.FileSize = in.ConsumeBool() ? 1 : 0;
    first.Timestamp = in.ConsumeBool() ? 1 : 0;
    first.TimestampValue = in.ConsumeIntegral<std::int32_t>();
    first.DivideAuto = in.ConsumeBool() ? 1 : 0;
    // FileID and FileName reuse the second and third records' dummy texts, so the same bytes play
    // two roles.
    first.FileID = texts[1].c_str();
    first.FileName = texts[2].c_str();
    // Between 0 and 2 of the other records join the macro set as children.
    const int children = in.ConsumeIntegralInRange<int>(0, 2);
    for (std::size_t i = 0; i < records.size(); ++i) {
        data[i] = in.ConsumeRandomLengthString(3000);
        records[i].Data = reinterpret_cast<const std::uint8_t*>(data[i].data());
        // DataLength is the true string size, so the encoder is never told of more bytes than
        // exist.
        records[i].DataLength = static_cast<std::int32_t>(data[i].size());
    }
    // A resolution of 0 is allowed on either axis.
    CheckingSink sink({in.ConsumeIntegralInRange<int>(0, 1200), in.ConsumeIntegralInRange<int>(0, 1200)});

    // Sizing runs before Dc points at the sink.
    fv::FvPdfGetBarSize(&first);
    first.Dc = &sink;
    fv::FvPdfDraw(&first);
    fv::FvPdfMakeDummy(&first);

    // child_records must outlive both MacroEncode and MacroDraw, because Children holds its data
    // pointer; with no children that pointer may be null, and ChildCount is 0.
    std::vector<FvPdfParam*> child_records;
    for (int c = 1; c <= children; ++c) {
        records[static_cast<std::size_t>(c)].Dc = &sink;
        child_records.push_back(&records[static_cast<std::size_t>(c)]);
    }
    first.ChildCount = children;
    first.Children = child_records.data();
    fv::FvPdfMacroEncode(&first);
    // The parent is drawn first, then each child in order.
    for (int c = 0; c <= children; ++c) fv::FvPdfMacroDraw(&records[static_cast<std::size_t>(c)]);
    // All three records are released, including any that were left out of the macro set.
    for (FvPdfParam& r : records) fv::FvPdfRelease(&r);
    return 0;
}
