#pragma once
// What one call of a QR module's drawing entry painted, kept with the
// symbol's object: a viewer's repaint and every copy of a print draw the
// same symbol again, and encoding it is most of the cost. The next call
// with blocks that hold the same values (the data byte for byte), the same
// entry and a device of the same resolution paints the recorded modules
// again instead; any difference in what the entry reads runs it afresh.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/barcode/barcode_modules_blocks.h"
#include "engine/base/geometry.h"

namespace fv {

class QRPaintRecord {
public:
    // Calls `draw_entry` on the blocks, whose Dc is the QRModuleSink, or
    // replays what it painted when nothing it reads has changed. The blocks
    // are left as the entry left them; answers the entry's result.
    int Draw(FvQRDrawProc draw_entry, QRParamBlock& param, QRDrawBlock& draw);

    // Forgets the recorded painting.
    void Clear();

private:
    enum class CallKind : std::uint8_t { kSave, kRestore, kFill, kPixel, kFrame };
    struct Call {
        CallKind kind;
        std::uint32_t color;
        Rect rect;
    };
    class Recorder;

    bool Matches(FvQRDrawProc draw_entry, const QRParamBlock& param, const QRDrawBlock& draw) const;
    void Replay(QRParamBlock& param, QRDrawBlock& draw) const;

    bool valid_ = false;
    FvQRDrawProc entry_ = nullptr;
    QRParamBlock param_in_{}, param_out_{};  // Data left null; the bytes are kept below
    QRDrawBlock draw_in_{}, draw_out_{};     // Dc left null
    std::string data_;
    int log_pixels_x_ = 0, log_pixels_y_ = 0;
    bool clip_asked_ = false;  // the painting depended on the device's clip box
    Rect clip_{};
    std::vector<Call> calls_;
    int result_ = 0;
};

}  // namespace fv
