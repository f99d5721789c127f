#include "platform/picture/jpeg_reader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/picture/jpeg_original.h"
#include "platform/picture/jpeg_scans.h"
#include "platform/picture/picture_error.h"
#include "platform/picture/picture_file.h"
#include "platform/picture/row_reducer.h"

namespace platform::picture {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}
void SilentMessage(j_common_ptr) {}

// Ends the decoding from inside the library with a message of our own, as
// its error exit does.
[[noreturn]] void Stop(j_common_ptr info, const char* why) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(errors->message, sizeof errors->message, "%s", why);
    std::longjmp(errors->jump, 1);
}

// Each scan of a picture with several makes the library walk every block
// of its components, whatever the scan holds: an empty scan of a few bytes
// costs as much as a full one. A sound progressive picture covers each
// block in well under a dozen scans (six for the library's own script); a
// file whose scans visit more than this many times the picture's blocks is
// refused: from its scan headers before anything is decoded or the picture's
// coefficients are allocated, and again as the scan that would pass the
// bound begins (the library's count, should the markers read differently).
constexpr std::uint64_t kMostBlockVisitsPerBlock = 16;

// The library's progress monitor, called before each step of reading the
// data: it counts the blocks each new scan will visit, and stops at the
// first warning (corrupt data, a scan that breaks the progression), before
// the rest of the file is read.
struct ScanBudget {
    jpeg_progress_mgr base{};
    std::uint64_t visits_left = 0;
    int scan = 0;
};

void OnProgress(j_common_ptr common) {
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* budget = reinterpret_cast<ScanBudget*>(common->progress);
    if (common->err->num_warnings > 0) Stop(common, "corrupt data");
    if (common->is_decompressor == 0 || info->input_scan_number == budget->scan) return;
    budget->scan = info->input_scan_number;
    std::uint64_t visits = 0;
    for (int i = 0; i < info->comps_in_scan; ++i) {
        const jpeg_component_info* c = info->cur_comp_info[i];
        visits += std::uint64_t{c->width_in_blocks} * c->height_in_blocks;
    }
    if (visits > budget->visits_left) Stop(common, "more scans than a picture needs");
    budget->visits_left -= visits;
}

// A decompressor over the file's bytes, destroyed with the object. The
// setjmp lives in the functions below, which touch no object with a
// destructor between it and the library calls.
struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    ScanBudget budget;
    Decompressor() {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = ErrorExit;
        errors.base.output_message = SilentMessage;
        budget.base.progress_monitor = OnProgress;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

[[noreturn]] void Fail(const Decompressor& d) {
    throw PictureError(PictureFailure::kFormat, std::string("JPEG: ") + d.errors.message);
}

// The source is the file's bytes in memory, or an open file.
bool ReadHeaderOnly(Decompressor& d, std::span<const std::uint8_t> bytes, std::FILE* file) {
    if (setjmp(d.errors.jump) != 0) return false;
    jpeg_create_decompress(&d.info);
    if (file != nullptr) {
        jpeg_stdio_src(&d.info, file);
    } else {
        jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    }
    jpeg_read_header(&d.info, TRUE);
    return true;
}

// The most the library may take for one picture: a sequential picture
// needs a few rows of blocks; a progressive one keeps every coefficient of
// the picture (about 2 bytes a sample), which a sound photograph of a form
// stays far below. Beyond it the library fails (it has no backing store)
// instead of taking what its header asks for.
constexpr long kMostLibraryMemory = 256L << 20;

std::uint64_t BlocksOf(const jpeg_decompress_struct& info) {
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += std::uint64_t{info.comp_info[c].width_in_blocks} * info.comp_info[c].height_in_blocks;
    return blocks;
}

// The library's scaled decoding: the largest power-of-two reduction (down
// to an eighth) whose output still covers the drawn size, so that its
// inverse transform works on a fraction of the pixels and the rows are
// then reduced to the drawn size as any other picture's.
void ScaleToDrawnSize(jpeg_decompress_struct& info, PictureSize most) {
    if (most.Width <= 0 || most.Height <= 0) return;
    const std::uint32_t fits = std::min(info.image_width / static_cast<std::uint32_t>(most.Width),
                                        info.image_height / static_cast<std::uint32_t>(most.Height));
    unsigned denominator = 1;
    while (denominator < 8 && fits >= 2 * denominator) denominator *= 2;
    info.scale_num = 1;
    info.scale_denom = denominator;
}

// Rows into the reducer: libjpeg-turbo writes blue, green, red and an
// opaque alpha byte, the bitmap's own pixel layout, for colour and grey
// alike. Rows the reducer does not keep are skipped, without their colour
// conversion (and, for whole rows of blocks, without their inverse
// transform). Corrupt or missing data is only a warning to the library,
// which fills the rest with grey; the picture is refused at the first one,
// before the rest of its rows are decoded.
bool Decode(Decompressor& d, PictureSize most, int direction, std::optional<RowReducer>& reducer,
            std::vector<std::uint32_t>& row) {
    if (setjmp(d.errors.jump) != 0) return false;
    d.info.out_color_space = JCS_EXT_BGRA;
    d.info.mem->max_memory_to_use = kMostLibraryMemory;
    d.budget.visits_left = kMostBlockVisitsPerBlock * BlocksOf(d.info);
    d.info.progress = &d.budget.base;
    ScaleToDrawnSize(d.info, most);
    jpeg_start_decompress(&d.info);
    if (d.info.output_components != 4) return false;
    const auto width = static_cast<std::int32_t>(d.info.output_width);
    const auto height = static_cast<std::int32_t>(d.info.output_height);
    row.resize(static_cast<std::size_t>(width));
    reducer.emplace(width, height, most, direction);
    JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row.data())};
    while (d.info.output_scanline < d.info.output_height) {
        const auto y = static_cast<std::int32_t>(d.info.output_scanline);
        std::int32_t skipped = 0;
        while (y + skipped < height && !reducer->Wants(y + skipped)) ++skipped;
        if (skipped > 0) {
            if (jpeg_skip_scanlines(&d.info, static_cast<JDIMENSION>(skipped)) != static_cast<JDIMENSION>(skipped))
                break;
        } else {
            if (jpeg_read_scanlines(&d.info, rows, 1) != 1) break;
            if (d.errors.base.num_warnings > 0) break;
            reducer->Put(y, row.data());
        }
        if (d.errors.base.num_warnings > 0) break;
    }
    if (d.errors.base.num_warnings > 0 || d.info.output_scanline < d.info.output_height) {
        std::snprintf(d.errors.message, sizeof d.errors.message, "corrupt data");
        return false;
    }
    jpeg_finish_decompress(&d.info);
    if (d.errors.base.num_warnings > 0) {
        std::snprintf(d.errors.message, sizeof d.errors.message, "corrupt data");
        return false;
    }
    return true;
}

void CheckSize(std::uint64_t w, std::uint64_t h) {
    if (!DibSizeAllowed(w, h)) throw PictureError(PictureFailure::kFormat, "JPEG: picture size out of range");
}

// Huffman coding spends at least a bit on every MCU of a sequential picture
// (a DC code) and on every block of a progressive one (its first DC scan
// codes each block of each component), so a file shorter than that ends
// before its picture does. Arithmetic coding spends next to nothing on a
// flat picture (the decoder reads zeros past the data, so a header alone
// describes a whole page): it is held to at most 1024 blocks (65,536
// pixels of a component) per byte of the file, which a photograph or a
// scan stays far below. Refused before the bitmap is allocated.
constexpr std::uint64_t kMostArithmeticBlocksPerByte = 1024;

void CheckLengthHoldsPicture(const jpeg_decompress_struct& info, std::uint64_t length) {
    if (length == 0) return;
    bool enough = true;
    if (info.arith_code) {
        enough = length * kMostArithmeticBlocksPerByte >= BlocksOf(info);
    } else if (info.progressive_mode) {
        enough = length * 8 >= BlocksOf(info);
    } else {
        int h_max = 1, v_max = 1;
        for (int c = 0; c < info.num_components; ++c) {
            h_max = std::max(h_max, info.comp_info[c].h_samp_factor);
            v_max = std::max(v_max, info.comp_info[c].v_samp_factor);
        }
        const std::uint64_t mcu_w = 8 * static_cast<std::uint64_t>(h_max),
                            mcu_h = 8 * static_cast<std::uint64_t>(v_max);
        const std::uint64_t mcus = (info.image_width + mcu_w - 1) / mcu_w * ((info.image_height + mcu_h - 1) / mcu_h);
        enough = length * 8 >= mcus;
    }
    if (!enough) throw PictureError(PictureFailure::kFormat, "JPEG: file too short for its size");
}

Dib ReadJpegFrom(std::span<const std::uint8_t> bytes, std::FILE* file, PictureSize most, int direction,
                 bool keep_original);

void CheckScans(const jpeg_decompress_struct& info, std::span<const std::uint8_t> bytes, std::FILE* file) {
    const auto blocks_of = [&](int id) -> std::uint64_t {
        for (int c = 0; c < info.num_components; ++c) {
            const jpeg_component_info& component = info.comp_info[c];
            if (component.component_id == id)
                return std::uint64_t{component.width_in_blocks} * component.height_in_blocks;
        }
        return 0;
    };
    const std::uint64_t most = kMostBlockVisitsPerBlock * BlocksOf(info);
    if (JpegScanVisits(bytes, file, blocks_of, most) > most)
        throw PictureError(PictureFailure::kFormat, "JPEG: more scans than a picture needs");
}

}  // namespace

PictureSize ReadJpegSize(std::span<const std::uint8_t> file) {
    Decompressor d;
    if (!ReadHeaderOnly(d, file, nullptr)) Fail(d);
    CheckSize(d.info.image_width, d.info.image_height);
    return {static_cast<std::int32_t>(d.info.image_width), static_cast<std::int32_t>(d.info.image_height)};
}

Dib ReadJpeg(std::span<const std::uint8_t> file, PictureSize most, int direction) {
    return ReadJpegFrom(file, nullptr, most, direction, false);
}
Dib ReadJpegKeepingOriginal(std::span<const std::uint8_t> file, PictureSize most, int direction) {
    return ReadJpegFrom(file, nullptr, most, direction, true);
}
Dib ReadJpeg(std::FILE* file, PictureSize most, int direction) {
    return ReadJpegFrom({}, file, most, direction, false);
}

namespace {

// Whether every PDF reader decodes the file's samples into the colours the
// decoder drew. One component is grey to both. Three are YCbCr to a PDF
// reader unless an Adobe segment says they are not transformed; the
// decoder also takes a JFIF segment for YCbCr whatever Adobe's says, and
// components named R, G and B for untransformed RGB. Four (CMYK, which
// Adobe's programs store inverted) and arithmetic coding, which not every
// reader decodes, are left to the pixels.
bool ShownAsDrawn(const jpeg_decompress_struct& info) {
    if (info.data_precision != 8 || info.arith_code) return false;
    if (info.num_components == 1) return info.jpeg_color_space == JCS_GRAYSCALE;
    return info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr &&
           !(info.saw_Adobe_marker && info.Adobe_transform == 0);
}

// The file's picture, where a PDF shows it as drawn and it takes no more
// than the drawn bitmap's samples would (a camera's photograph in a small
// box is smaller as pixels).
std::shared_ptr<const JpegOriginal> OriginalOf(const jpeg_decompress_struct& info, std::span<const std::uint8_t> bytes,
                                               const Dib& drawn) {
    if (!ShownAsDrawn(info)) return nullptr;
    auto original = std::make_shared<JpegOriginal>();
    original->Bytes = JpegWithoutMetadata(bytes);
    const std::uint64_t samples = std::uint64_t{static_cast<std::uint32_t>(drawn.Width)} *
                                  static_cast<std::uint32_t>(drawn.Height) * static_cast<unsigned>(info.num_components);
    if (original->Bytes.empty() || original->Bytes.size() > samples) return nullptr;
    original->Width = static_cast<std::int32_t>(info.image_width);
    original->Height = static_cast<std::int32_t>(info.image_height);
    original->Grey = info.num_components == 1;
    return original;
}

Dib ReadJpegFrom(std::span<const std::uint8_t> bytes, std::FILE* file, PictureSize most, int direction,
                 bool keep_original) {
    Decompressor d;
    if (!ReadHeaderOnly(d, bytes, file)) Fail(d);
    CheckSize(d.info.image_width, d.info.image_height);
    CheckLengthHoldsPicture(d.info, file != nullptr ? OpenFileLength(file) : bytes.size());
    CheckScans(d.info, bytes, file);
    // Made once the library knows its output size, kept outside the jump.
    std::optional<RowReducer> reducer;
    std::vector<std::uint32_t> row;
    if (!Decode(d, most, direction, reducer, row)) {
        if (d.errors.message[0] == 0) std::snprintf(d.errors.message, sizeof d.errors.message, "unsupported layout");
        Fail(d);
    }
    Dib dib = reducer->Take();
    dib.FileWidth = static_cast<std::int32_t>(d.info.image_width);
    dib.FileHeight = static_cast<std::int32_t>(d.info.image_height);
    if (keep_original && (dib.Original = OriginalOf(d.info, bytes, dib)))
        dib.OriginalTurn = direction >= 2 && direction <= 4 ? direction : 1;
    return dib;
}

}  // namespace

}  // namespace platform::picture
