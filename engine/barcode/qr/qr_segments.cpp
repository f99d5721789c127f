#include "engine/barcode/qr/qr_segments.h"

#include <array>

namespace fv {
namespace {

// A character of class `run` ends a run; `J[run][following]` is how long the
// run must be to stand as a segment of its own before a run of the
// following class.
constexpr int kSwitch[4][4] = {
    {0, 7, 3, 3},  // numeric before numeric, alphanumeric, byte, Kanji
    {1, 0, 6, 6},  // alphanumeric
    {1, 1, 0, 1},  // byte
    {8, 8, 8, 0},  // Kanji
};

// How long a run of class `inner` between two runs of class `outer` must be
// to stand on its own: kInside[outer][inner].
constexpr int kInside[4][4] = {
    {0, 0, 0, 0},
    {13, 0, 0, 0},  // numeric in alphanumeric
    {6, 10, 0, 8},  // numeric, alphanumeric, Kanji in byte
    {0, 0, 0, 0},
};

int J(QRMode run, QRMode following) { return kSwitch[run][following]; }
int K(QRMode outer, QRMode inner) { return kInside[outer][inner]; }

// Whether every character of mode `a` can be written in mode `b` (a mode
// does not contain itself here).
bool Within(QRMode a, QRMode b) {
    switch (a) {
    case kQRNumeric: return b == kQRAlphanumeric || b == kQRByte;
    case kQRAlphanumeric:
    case kQRKanji: return b == kQRByte;
    case kQRByte: return false;
    }
    return false;
}

QRSegment Join(const QRSegment& first, const QRSegment& second, QRMode mode) {
    return {mode, first.offset, first.length + second.length};
}

// Whether two runs cost fewer bits as one byte segment than apart.
bool CheaperAsByte(const QRSegment& x, const QRSegment& y, int extra = 0) {
    return QRSegmentCost(kQRByte, x.length + y.length) <
           QRSegmentCost(x.mode, x.length) + QRSegmentCost(y.mode, y.length) + extra;
}

// Up to three closed runs wait before the open run until the runs around
// them decide whether they stand alone or are joined to a neighbour.
class Segmenter {
public:
    explicit Segmenter(std::vector<QRSegment>& out) : out_(out) {}

    void Add(QRMode mode, std::int32_t offset, int width) {
        if (open_.length == 0) {
            open_ = {mode, offset, width};
        } else if (mode == open_.mode) {
            open_.length += width;
        } else {
            closed_[count_++] = open_;
            open_ = {mode, offset, width};
            Settle();
        }
    }

    void Finish() {
        if (open_.length == 0) return;
        switch (count_) {
        case 0: Emit(open_); break;
        case 1: FinishOne(closed_[0], open_); break;
        default: FinishTwo(closed_[0], closed_[1], open_); break;
        }
        count_ = 0;
        open_ = {};
    }

private:
    void Emit(const QRSegment& s) { out_.push_back(s); }

    void Settle() {
        switch (count_) {
        case 3: CaseC(); break;
        case 2: CaseB(); break;
        case 1: CaseA(); break;
        default: break;
        }
    }

    // Closed runs X, Y, Z before the open run.
    void CaseC() {
        const QRSegment x = closed_[0], y = closed_[1], z = closed_[2];
        if (z.length < J(z.mode, y.mode)) {
            if (y.mode == open_.mode) {
                open_ = {y.mode, y.offset, y.length + z.length + open_.length};
                count_ = 1;
            } else {
                closed_[1] = Join(y, z, y.mode);
                count_ = 2;
                CaseB();
            }
            return;
        }
        if (x.mode == kQRByte || CheaperAsByte(x, y)) {
            Emit(Join(x, y, kQRByte));
        } else {
            Emit(x);
            Emit(y);
        }
        Emit(z);
        count_ = 0;
    }

    // Closed runs X, Y before the open run.
    void CaseB() {
        const QRSegment x = closed_[0], y = closed_[1];
        const QRMode o = open_.mode;
        if (x.length < J(x.mode, y.mode)) {
            if (!Within(y.mode, o) && !Within(o, y.mode)) {
                if (CheaperAsByte(x, y)) {
                    closed_[0] = Join(x, y, kQRByte);
                    count_ = 1;
                    CaseA();
                } else {
                    Emit(x);
                    Emit(y);
                    count_ = 0;
                }
            } else if (o == kQRByte) {
                if (CheaperAsByte(x, y, 12)) {
                    open_ = {kQRByte, x.offset, x.length + y.length + open_.length};
                    count_ = 0;
                } else {
                    EmitFirstThenCaseA();
                }
            } else if (Within(y.mode, o)) {
                JoinLastClosedIntoOpen();
            }
            // Otherwise the open run's class lies within Y's: all three stay.
        } else if (o == x.mode) {
            if (y.length < K(x.mode, y.mode)) {
                open_ = {x.mode, x.offset, x.length + y.length + open_.length};
                count_ = 0;
            } else {
                EmitFirstThenCaseA();
            }
        } else if (y.length < J(y.mode, x.mode)) {
            if (x.mode == kQRByte && Within(y.mode, o)) {
                JoinLastClosedIntoOpen();
            } else if (x.mode == kQRByte && Within(o, y.mode)) {
                // All three stay.
            } else {
                closed_[0] = Join(x, y, x.mode);
                count_ = 1;
                CaseA();
            }
        } else {
            EmitFirstThenCaseA();
        }
    }

    // One closed run X before the open run.
    void CaseA() {
        const QRSegment x = closed_[0];
        const int threshold = J(x.mode, open_.mode);
        if (x.length < threshold && Within(x.mode, open_.mode)) {
            open_ = {open_.mode, x.offset, x.length + open_.length};
            count_ = 0;
        } else if (x.length >= threshold && (Within(x.mode, open_.mode) || threshold > 1)) {
            Emit(x);
            count_ = 0;
        }
        // Otherwise X stays.
    }

    void EmitFirstThenCaseA() {
        Emit(closed_[0]);
        closed_[0] = closed_[1];
        count_ = 1;
        CaseA();
    }

    // Y joins the open run in the open run's mode; X stays.
    void JoinLastClosedIntoOpen() {
        open_ = {open_.mode, closed_[1].offset, closed_[1].length + open_.length};
        count_ = 1;
    }

    void FinishOne(const QRSegment& x, const QRSegment& o) {
        if (x.length < J(x.mode, o.mode)) {
            if (Within(x.mode, o.mode)) {
                Emit(Join(x, o, o.mode));
            } else if (CheaperAsByte(x, o)) {
                Emit(Join(x, o, kQRByte));
            } else {
                Emit(x);
                Emit(o);
            }
        } else if (Within(x.mode, o.mode) || o.length >= J(o.mode, x.mode)) {
            Emit(x);
            Emit(o);
        } else {
            Emit(Join(x, o, x.mode));
        }
    }

    void FinishTwo(const QRSegment& x, QRSegment y, const QRSegment& o) {
        const bool o_joins_y = o.length < J(o.mode, y.mode);
        if (o_joins_y) y = Join(y, o, y.mode);
        const bool xy_as_byte = x.mode == kQRByte ? (!o_joins_y || y.length < J(y.mode, x.mode)) : CheaperAsByte(x, y);
        if (xy_as_byte) {
            Emit(Join(x, y, kQRByte));
        } else {
            Emit(x);
            Emit(y);
        }
        if (!o_joins_y) Emit(o);
    }

    std::vector<QRSegment>& out_;
    std::array<QRSegment, 3> closed_{};
    int count_ = 0;
    QRSegment open_{};
};

bool IsKanjiPair(std::uint8_t lead, std::uint8_t trail) {
    const int value = lead << 8 | trail;
    const bool in_range = (value >= 0x8140 && value <= 0x9FFC) || (value >= 0xE040 && value <= 0xEBBF);
    // Only a real trail byte: others would come back from a reader as other bytes.
    return in_range && trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
}

}  // namespace

bool IsQRAlphanumeric(std::uint8_t byte) {
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')) return true;
    switch (byte) {
    case ' ':
    case '$':
    case '%':
    case '*':
    case '+':
    case '-':
    case '.':
    case '/':
    case ':': return true;
    default: return false;
    }
}

QRMode ClassifyQRCharacter(std::span<const std::uint8_t> data, std::size_t at, int& width) {
    width = 1;
    const std::uint8_t byte = data[at];
    if (byte >= '0' && byte <= '9') return kQRNumeric;
    if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) return IsQRAlphanumeric(byte) ? kQRAlphanumeric : kQRByte;
    if (at + 1 < data.size() && IsKanjiPair(byte, data[at + 1])) {
        width = 2;
        return kQRKanji;
    }
    return kQRByte;
}

int QRSegmentCost(QRMode mode, std::int32_t length) {
    switch (mode) {
    case kQRNumeric: {
        constexpr int kRemainder[3] = {0, 4, 7};
        return 14 + 10 * (length / 3) + kRemainder[length % 3];
    }
    case kQRAlphanumeric: return 13 + 11 * (length / 2) + 6 * (length % 2);
    case kQRByte: return 12 + 8 * length;
    case kQRKanji: return 12 + 13 * ((length + 1) / 2);
    }
    return 0;
}

std::vector<QRSegment> SegmentQRData(std::span<const std::uint8_t> data) {
    std::vector<QRSegment> segments;
    Segmenter segmenter(segments);
    for (std::size_t at = 0; at < data.size();) {
        int width = 1;
        const QRMode mode = ClassifyQRCharacter(data, at, width);
        segmenter.Add(mode, static_cast<std::int32_t>(at), width);
        at += static_cast<std::size_t>(width);
    }
    segmenter.Finish();
    return segments;
}

}  // namespace fv
