// A recorded QR painting is replayed only while every value the drawing
// entry reads is the same: each member of both blocks, the data bytes, the
// entry itself, the device's resolution, and its clip box when the entry
// asked for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/barcode/qr/qr_module_sink.h"
#include "engine/barcode/qr/qr_paint_record.h"

namespace fv {
namespace {

// A device that notes what reaches it.
struct NotingSink final : QRModuleSink {
    // Fields the tests change directly to move what the entry reads.
    int dpi_x = 600, dpi_y = 600;
    Rect clip{0, 0, 1000, 1000};
    std::vector<std::string> calls;
    int LogPixelsX() const override { return dpi_x; }
    int LogPixelsY() const override { return dpi_y; }
    Rect ClipBox() const override { return clip; }
    void SaveState() override { calls.push_back("save"); }
    void RestoreState() override { calls.push_back("restore"); }
    // Each call is noted together with a value from its arguments, so a replay with other values
    // would show different strings.
    void FillModule(const Rect& m) override { calls.push_back("fill " + std::to_string(m.left)); }
    void SetPixel(int x, int, std::uint32_t c) override { calls.push_back("pixel " + std::to_string(x + c)); }
    void FrameRect(const Rect& f, std::uint32_t) override { calls.push_back("frame " + std::to_string(f.top)); }
};

// Counts live runs of an entry; each test resets it before counting.
int entries_run = 0;

// Paints something of every kind from the blocks, asks for the clip box
// only when the symbol is turned, and writes its extent back.
int FakeEntry(QRParamBlock* param, QRDrawBlock* draw) {
    ++entries_run;
    auto* sink = static_cast<QRModuleSink*>(draw->Dc);
    sink->SaveState();
    sink->FillModule(Rect{draw->X + param->Data[0], 0, draw->X + 10, 10});
    sink->SetPixel(draw->Y, 0, draw->Color);
    // Only a direction other than 1 reads the clip box, which lets a test see whether the record
    // compares the clip box only when it was asked for.
    if (draw->Direction != 1) sink->FrameRect(sink->ClipBox(), 0);
    sink->RestoreState();
    draw->SymbolWidth = 123;
    return 7;
}

// Paints exactly as `FakeEntry` but has another address, so only the entry's identity differs.
int OtherEntry(QRParamBlock* param, QRDrawBlock* draw) { return FakeEntry(param, draw); }

// Direction 1 keeps the clip box unread unless a test changes it.
struct Drawing {
    std::string data = "ABC";
    QRParamBlock param{};
    QRDrawBlock draw{};
    NotingSink sink;
    Drawing() {
        param.DataLength = static_cast<std::int32_t>(data.size());
        draw.Direction = 1;
        draw.Dc = &sink;
    }
    // One drawing from blocks as they are now; the entry's own writes are
    // not carried into the next.
    int Run(QRPaintRecord& record, FvQRDrawProc entry = &FakeEntry) {
        // Copies, so the entry's writes land on them and leave the blocks the next run compares
        // untouched.
        QRParamBlock p = param;
        QRDrawBlock d = draw;
        // Points at the string on each run, so a reassigned `data` is seen even if its buffer
        // moved.
        p.Data = reinterpret_cast<const std::uint8_t*>(data.data());
        // Cleared so `calls` then holds only this drawing's painting, whether it was replayed or
        // live.
        sink.calls.clear();
        const int result = record.Draw(entry, p, d);
        EXPECT_EQ(d.SymbolWidth, 123);
        EXPECT_EQ(d.Dc, &sink);
        return result;
    }
};

// The first run paints live; the next two must replay the same calls without running the entry.
// `Clear` then forgets the recording.
TEST(QRPaintRecord, TheSameBlocksReplayWhatTheEntryPainted) {
    QRPaintRecord record;
    Drawing drawing;
    entries_run = 0;
    EXPECT_EQ(drawing.Run(record), 7);
    const std::vector<std::string> painted = drawing.sink.calls;
    EXPECT_EQ(drawing.Run(record), 7);
    EXPECT_EQ(drawing.Run(record), 7);
    EXPECT_EQ(entries_run, 1);
    EXPECT_EQ(drawing.sink.calls, painted);
    record.Clear();
    drawing.Run(record);
    EXPECT_EQ(entries_run, 2);
}

// Each change uses a fresh record: one live run, then a change to a single value must run the
// entry again. A third run with the changed value must replay the new recording.
TEST(QRPaintRecord, AnyValueTheEntryReadsRunsItAgain) {
    struct Change {
        const char* what;
        void (*apply)(Drawing&);
    };
    const Change changes[] = {
        {"Model", [](Drawing& d) { ++d.param.Model; }},
        {"EccLevel", [](Drawing& d) { ++d.param.EccLevel; }},
        {"Mask", [](Drawing& d) { ++d.param.Mask; }},
        {"Version", [](Drawing& d) { ++d.param.Version; }},
        {"Reserved1", [](Drawing& d) { ++d.param.Reserved1; }},
        {"StructuredAppend", [](Drawing& d) { ++d.param.StructuredAppend; }},
        {"PartNumber", [](Drawing& d) { ++d.param.PartNumber; }},
        {"PartCount", [](Drawing& d) { ++d.param.PartCount; }},
        {"SetParity", [](Drawing& d) { ++d.param.SetParity; }},
        {"data of the same length", [](Drawing& d) { d.data = "ABD"; }},
        {"longer data", [](Drawing& d) { d.data = "ABCD", d.param.DataLength = 4; }},
        {"DpiX", [](Drawing& d) { ++d.draw.DpiX; }},
        {"DpiY", [](Drawing& d) { ++d.draw.DpiY; }},
        {"Scale", [](Drawing& d) { ++d.draw.Scale; }},
        {"Color", [](Drawing& d) { ++d.draw.Color; }},
        {"X", [](Drawing& d) { ++d.draw.X; }},
        {"Y", [](Drawing& d) { ++d.draw.Y; }},
        {"Width", [](Drawing& d) { ++d.draw.Width; }},
        {"Height", [](Drawing& d) { ++d.draw.Height; }},
        {"SymbolWidth", [](Drawing& d) { ++d.draw.SymbolWidth; }},
        {"SymbolHeight", [](Drawing& d) { ++d.draw.SymbolHeight; }},
        {"CellMode", [](Drawing& d) { ++d.draw.CellMode; }},
        {"CellWidth", [](Drawing& d) { ++d.draw.CellWidth; }},
        {"CellHeight", [](Drawing& d) { ++d.draw.CellHeight; }},
        {"CorrectWidth", [](Drawing& d) { ++d.draw.CorrectWidth; }},
        {"CorrectHeight", [](Drawing& d) { ++d.draw.CorrectHeight; }},
        {"ResolutionMode", [](Drawing& d) { ++d.draw.ResolutionMode; }},
        {"Direction", [](Drawing& d) { ++d.draw.Direction; }},
        {"device's x resolution", [](Drawing& d) { ++d.sink.dpi_x; }},
        {"device's y resolution", [](Drawing& d) { ++d.sink.dpi_y; }},
    };
    for (const Change& change : changes) {
        QRPaintRecord record;
        Drawing drawing;
        drawing.Run(record);
        entries_run = 0;
        change.apply(drawing);
        drawing.Run(record);
        EXPECT_EQ(entries_run, 1) << change.what;
        drawing.Run(record);
        EXPECT_EQ(entries_run, 1) << change.what << ": the new painting is kept in turn";
    }
}

TEST(QRPaintRecord, AnotherEntryOrAClipBoxAskedForRunsItAgain) {
    QRPaintRecord record;
    Drawing drawing;
    drawing.Run(record);
    entries_run = 0;
    drawing.Run(record, &OtherEntry);
    EXPECT_EQ(entries_run, 1) << "another entry";

    // Upright, the entry never asks for the clip box: a new one changes
    // nothing. Turned, it does.
    drawing.sink.clip = Rect{0, 0, 500, 500};
    // Still upright, so the entry never read the clip box and its change must not force a run.
    drawing.Run(record, &OtherEntry);
    EXPECT_EQ(entries_run, 1);
    drawing.draw.Direction = 2;
    // The direction changed, so this runs live, and now the clip box is read and recorded.
    drawing.Run(record, &OtherEntry);
    EXPECT_EQ(entries_run, 2);
    drawing.Run(record, &OtherEntry);
    EXPECT_EQ(entries_run, 2);
    drawing.sink.clip = Rect{0, 0, 400, 500};
    drawing.Run(record, &OtherEntry);
    EXPECT_EQ(entries_run, 3) << "clip box";
}

// A zeroed draw block has no device. The counting entry returns 1 and then 2, showing each call
// runs live.
TEST(QRPaintRecord, WithoutADeviceTheEntryAlwaysRuns) {
    QRPaintRecord record;
    QRParamBlock param{};
    QRDrawBlock draw{};
    entries_run = 0;
    auto counting = [](QRParamBlock*, QRDrawBlock*) { return ++entries_run; };
    EXPECT_EQ(record.Draw(counting, param, draw), 1);
    EXPECT_EQ(record.Draw(counting, param, draw), 2);
}

}  // namespace
}  // namespace fv
