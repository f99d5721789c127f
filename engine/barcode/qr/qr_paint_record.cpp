/*
 * Caches one painting by a QR drawing entry. The first call runs the entry against a Recorder that
 * forwards every device call and notes it, and the record keeps the inputs that could change the
 * painting plus the blocks as the entry left them. A later call with the same entry, blocks, data
 * bytes, device resolution and, if the entry asked for it, clip box replays the noted calls and
 * returns the recorded blocks and result without running the entry. A mismatch or a pass-through
 * call clears the record first.
 */
#include "engine/barcode/qr/qr_paint_record.h"

#include <string_view>

#include "engine/barcode/qr/qr_module_sink.h"

namespace fv {
namespace {

// Every member the entry reads is compared: a member added to a block
// must join the comparison below.
static_assert(sizeof(QRParamBlock) == 48 && sizeof(QRDrawBlock) == 80);

bool SameParam(const QRParamBlock& a, const QRParamBlock& b) {
    // Data is compared by content through DataOf, not by pointer.
    return a.Model == b.Model && a.EccLevel == b.EccLevel && a.Mask == b.Mask && a.Version == b.Version &&
           a.Reserved1 == b.Reserved1 && a.StructuredAppend == b.StructuredAppend && a.PartNumber == b.PartNumber &&
           a.PartCount == b.PartCount && a.SetParity == b.SetParity && a.DataLength == b.DataLength;
}

bool SameDraw(const QRDrawBlock& a, const QRDrawBlock& b) {
    // Dc is left out; Matches compares the device through its resolution and clip box instead.
    return a.DpiX == b.DpiX && a.DpiY == b.DpiY && a.Scale == b.Scale && a.Color == b.Color && a.X == b.X &&
           a.Y == b.Y && a.Width == b.Width && a.Height == b.Height && a.SymbolWidth == b.SymbolWidth &&
           a.SymbolHeight == b.SymbolHeight && a.CellMode == b.CellMode && a.CellWidth == b.CellWidth &&
           a.CellHeight == b.CellHeight && a.CorrectWidth == b.CorrectWidth && a.CorrectHeight == b.CorrectHeight &&
           a.ResolutionMode == b.ResolutionMode && a.Direction == b.Direction;
}

std::string_view DataOf(const QRParamBlock& param) {
    // DataLength is non-negative here, because Draw passes negative lengths straight to the entry.
    return {reinterpret_cast<const char*>(param.Data), static_cast<std::size_t>(param.DataLength)};
}

}  // namespace

// The device as the entry sees it, every painting call noted on the way.
class QRPaintRecord::Recorder final : public QRModuleSink {
public:
    Recorder(QRModuleSink& device, QRPaintRecord& record) : device_(device), record_(record) {}
    int LogPixelsX() const override { return device_.LogPixelsX(); }
    int LogPixelsY() const override { return device_.LogPixelsY(); }
    Rect ClipBox() const override {
        // Noted so that Matches compares the clip box only for paintings that depended on it.
        record_.clip_asked_ = true;
        record_.clip_ = device_.ClipBox();
        return record_.clip_;
    }
    void SaveState() override {
        Note(CallKind::kSave, Rect{}, 0);
        device_.SaveState();
    }
    void RestoreState() override {
        Note(CallKind::kRestore, Rect{}, 0);
        device_.RestoreState();
    }
    void FillModule(const Rect& module) override {
        Note(CallKind::kFill, module, 0);
        device_.FillModule(module);
    }
    void SetPixel(int x, int y, std::uint32_t color) override {
        // Stored as a one-pixel rectangle; Replay reads the point back from its left and top.
        Note(CallKind::kPixel, Rect{x, y, x + 1, y + 1}, color);
        device_.SetPixel(x, y, color);
    }
    void FrameRect(const Rect& frame, std::uint32_t color) override {
        Note(CallKind::kFrame, frame, color);
        device_.FrameRect(frame, color);
    }

private:
    void Note(CallKind kind, const Rect& rect, std::uint32_t color) {
        record_.calls_.push_back(Call{kind, color, rect});
    }

    QRModuleSink& device_;
    QRPaintRecord& record_;
};

int QRPaintRecord::Draw(FvQRDrawProc draw_entry, QRParamBlock& param, QRDrawBlock& draw) {
    auto* device = static_cast<QRModuleSink*>(draw.Dc);
    // Without a device or valid data there is nothing to key a record on, so the entry runs
    // directly and any existing record is dropped.
    if (device == nullptr || param.Data == nullptr || param.DataLength < 0) {
        Clear();
        return draw_entry(&param, &draw);
    }
    if (Matches(draw_entry, param, draw)) {
        Replay(param, draw);
        return result_;
    }
    Clear();
    entry_ = draw_entry;
    param_in_ = param;
    // No caller pointer is kept: the data is copied into data_ and the device is matched by its
    // properties, so a replay also serves a new buffer or device with the same content.
    param_in_.Data = nullptr;
    data_.assign(DataOf(param));
    draw_in_ = draw;
    draw_in_.Dc = nullptr;
    log_pixels_x_ = device->LogPixelsX();
    log_pixels_y_ = device->LogPixelsY();
    // Resolution queries through the recorder are not noted, because Matches compares the
    // resolution directly instead.
    Recorder recorder(*device, *this);
    draw.Dc = &recorder;
    // Whatever escapes the entry leaves the record empty.
    struct DeviceBack {
        QRDrawBlock& draw;
        QRModuleSink* device;
        ~DeviceBack() { draw.Dc = device; }
    } device_back{draw, device};
    result_ = draw_entry(&param, &draw);
    // Dc still points at the recorder until device_back leaves scope, which is why draw_out_.Dc is
    // cleared below.
    param_out_ = param;
    param_out_.Data = nullptr;
    draw_out_ = draw;
    draw_out_.Dc = nullptr;
    valid_ = true;
    return result_;
}

void QRPaintRecord::Clear() {
    // The stored inputs and data stay in place; valid_ alone decides whether Matches can succeed.
    valid_ = false;
    clip_asked_ = false;
    calls_.clear();
}

bool QRPaintRecord::Matches(FvQRDrawProc draw_entry, const QRParamBlock& param, const QRDrawBlock& draw) const {
    if (!valid_ || draw_entry != entry_ || !SameParam(param, param_in_) || !SameDraw(draw, draw_in_)) return false;
    if (DataOf(param) != data_) return false;
    const auto* device = static_cast<const QRModuleSink*>(draw.Dc);
    // Draw has already rejected a null device before calling this.
    if (device->LogPixelsX() != log_pixels_x_ || device->LogPixelsY() != log_pixels_y_) return false;
    return !clip_asked_ || device->ClipBox() == clip_;
}

void QRPaintRecord::Replay(QRParamBlock& param, QRDrawBlock& draw) const {
    auto* device = static_cast<QRModuleSink*>(draw.Dc);
    for (const Call& call : calls_) {
        switch (call.kind) {
        case CallKind::kSave: device->SaveState(); break;
        case CallKind::kRestore: device->RestoreState(); break;
        case CallKind::kFill: device->FillModule(call.rect); break;
        case CallKind::kPixel: device->SetPixel(call.rect.left, call.rect.top, call.color); break;
        case CallKind::kFrame: device->FrameRect(call.rect, call.color); break;
        }
    }
    // The caller's Data pointer and device survive; everything else in the blocks becomes what the
    // entry wrote during the recorded run.
    const std::uint8_t* const data = param.Data;
    param = param_out_;
    param.Data = data;
    draw = draw_out_;
    draw.Dc = device;
}

}  // namespace fv
