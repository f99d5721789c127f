/*
 * Writes an enhanced metafile that holds only a header record and an end-of-file record. Create
 * checks that the file can be written, works out the frame and the reference device's sizes, and
 * builds the header with its UTF-16 description in memory. Close adds the end record, patches the
 * total byte count into the header and writes everything at once. Create must come first. Close
 * clears open_, so a second Close without a new Create returns false.
 */
#include "controls/draw/work_metafile.h"

#include <algorithm>
#include <fstream>

#include "engine/base/units.h"
#include "platform/gdi/device_caps.h"
#include "platform/text/utf16.h"

namespace fv {
namespace {

namespace gdi = platform::gdi;

constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kHeaderSize = 108;           // with the pixel-format and micrometre fields
// The fixed part of the header ends with the micrometre sizes, and the description starts at this
// offset.
constexpr std::uint32_t kEofSize = 20;
constexpr int kHundredthsOfMillimetre = 3;  // unit id

void Put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void Put16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void Set32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A null reference, or a capability read as zero or less, falls back to the default. 816 × 1056
// pixels at 96 dpi is 8.5 × 11 inches, which matches 216 × 279 mm.
int Caps(const gdi::DeviceCapsSource* reference, int index, int fallback) {
    const int value = reference ? reference->GetDeviceCaps(index) : 0;
    return value > 0 ? value : fallback;
}

}  // namespace

bool CWorkMetafile::Create(const gdi::DeviceCapsSource* reference, const std::string& file, const Rect& page,
                           const std::string& description) {
    open_ = false;
    // Opening with trunc both checks that the path can be written and empties any old file. The
    // stream closes at once, and nothing is written until Close.
    if (file.empty() || !std::ofstream(file, std::ios::binary | std::ios::trunc)) return false;
    file_ = file;
    const std::int32_t frame_cx = FormUnitsToUnit(page.Width(), kHundredthsOfMillimetre, false);
    const std::int32_t frame_cy = FormUnitsToUnit(page.Height(), kHundredthsOfMillimetre, false);
    const int dpi_x = Caps(reference, gdi::LOGPIXELSX, 96), dpi_y = Caps(reference, gdi::LOGPIXELSY, 96);
    const int res_x = Caps(reference, gdi::HORZRES, 816), res_y = Caps(reference, gdi::VERTRES, 1056);
    const int size_x = Caps(reference, gdi::HORZSIZE, 216), size_y = Caps(reference, gdi::VERTSIZE, 279);
    // The description: the text, then the empty second part, each ended by a zero.
    std::u16string text = platform::text::utf8_to_utf16(description);
    // The description holds two zeros: one ends the text and one ends the empty second part. For
    // example, "AB" becomes 4 UTF-16 units, which is 8 bytes.
    text.push_back(0);
    text.push_back(0);
    std::string described;
    for (char16_t c : text) Put16(described, static_cast<std::uint16_t>(c));
    while (described.size() % 4 != 0) described.push_back('\0');

    std::string& h = header_;
    h.clear();
    Put32(h, kEmrHeader);
    Put32(h, kHeaderSize + static_cast<std::uint32_t>(described.size()));
    // Bounds in device pixels (inclusive), then the frame.
    Put32(h, 0);
    Put32(h, 0);
    // The device bounds are inclusive. A frame of 21000 at 96 dpi gives 21000 × 96 / 2540 = 793 in
    // integer division, then 792. max keeps an empty page at 0.
    Put32(h, static_cast<std::uint32_t>(std::max(0, frame_cx * dpi_x / 2540 - 1)));
    Put32(h, static_cast<std::uint32_t>(std::max(0, frame_cy * dpi_y / 2540 - 1)));
    Put32(h, 0);
    Put32(h, 0);
    Put32(h, static_cast<std::uint32_t>(frame_cx));
    Put32(h, static_cast<std::uint32_t>(frame_cy));
    Put32(h, kEmfSignature);
    Put32(h, 0x10000);  // version
    Put32(h, 0);        // bytes: set on Close
    Put32(h, 2);        // records: the header and the end
    Put16(h, 1);        // handles: the metafile's own
    Put16(h, 0);
    // The description's length counts UTF-16 units including both zeros, and it starts right after
    // the fixed header.
    Put32(h, static_cast<std::uint32_t>(text.size()));
    Put32(h, kHeaderSize);
    Put32(h, 0);  // palette entries
    Put32(h, static_cast<std::uint32_t>(res_x));
    Put32(h, static_cast<std::uint32_t>(res_y));
    Put32(h, static_cast<std::uint32_t>(size_x));
    Put32(h, static_cast<std::uint32_t>(size_y));
    Put32(h, 0);  // no pixel format
    Put32(h, 0);
    Put32(h, 0);  // not OpenGL
    // The reference device's size in micrometres, taken from its millimetres.
    Put32(h, static_cast<std::uint32_t>(size_x * 1000));
    Put32(h, static_cast<std::uint32_t>(size_y * 1000));
    h += described;
    open_ = true;
    return true;
}

bool CWorkMetafile::Close() {
    if (!open_) return false;
    open_ = false;
    // The end record goes after the description. header_ is kept, so open_ is the only thing that
    // stops a second Close.
    std::string bytes = header_;
    Put32(bytes, kEmrEof);
    Put32(bytes, kEofSize);
    Put32(bytes, 0);   // palette entries
    // The palette offset points just past the record's four fixed fields, because no palette
    // entries follow.
    Put32(bytes, 16);  // their offset
    Put32(bytes, kEofSize);
    // Byte 48 of the header holds the total size: 108 plus the description plus 20.
    Set32(bytes, 48, static_cast<std::uint32_t>(bytes.size()));
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // True only when the whole buffer reached the file.
    return static_cast<bool>(out.flush());
}

}  // namespace fv
