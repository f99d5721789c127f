#include "platform/picture/jpeg_reader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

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

// A decompressor over the file's bytes, destroyed with the object. The
// setjmp lives in the functions below, which touch no object with a
// destructor between it and the library calls.
struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    Decompressor() {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = ErrorExit;
        errors.base.output_message = SilentMessage;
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

// Row after row into the reducer: libjpeg-turbo writes blue, green, red
// and an opaque alpha byte, the bitmap's own pixel layout, for colour and
// grey alike. Corrupt or missing data is only a warning to the library,
// which fills the rest with grey; the picture is refused at the first one,
// before the rest of its rows are decoded.
bool Decode(Decompressor& d, RowReducer& reducer, std::uint32_t* row) {
    if (setjmp(d.errors.jump) != 0) return false;
    d.info.out_color_space = JCS_EXT_BGRA;
    d.info.mem->max_memory_to_use = kMostLibraryMemory;
    jpeg_start_decompress(&d.info);
    if (d.info.output_width != d.info.image_width || d.info.output_height != d.info.image_height ||
        d.info.output_components != 4 || static_cast<std::int32_t>(d.info.output_width) != reducer.FileWidth())
        return false;
    JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(row)};
    while (d.info.output_scanline < d.info.output_height) {
        const auto y = static_cast<std::int32_t>(d.info.output_scanline);
        if (jpeg_read_scanlines(&d.info, rows, 1) != 1 || d.errors.base.num_warnings > 0) break;
        reducer.Put(y, row);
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

// Huffman-coded sequential data spends at least a bit on every MCU (a DC
// code), so a file shorter than an eighth of a byte per MCU ends before its
// picture does: refused before the bitmap is allocated. Arithmetic coding
// and progressive scans can pack uniform blocks tighter; they are left to
// the decoder.
void CheckLengthHoldsMcus(const jpeg_decompress_struct& info, std::uint64_t length) {
    if (length == 0 || info.progressive_mode || info.arith_code) return;
    int h_max = 1, v_max = 1;
    for (int c = 0; c < info.num_components; ++c) {
        h_max = std::max(h_max, info.comp_info[c].h_samp_factor);
        v_max = std::max(v_max, info.comp_info[c].v_samp_factor);
    }
    const std::uint64_t mcu_w = 8 * static_cast<std::uint64_t>(h_max), mcu_h = 8 * static_cast<std::uint64_t>(v_max);
    const std::uint64_t mcus = (info.image_width + mcu_w - 1) / mcu_w * ((info.image_height + mcu_h - 1) / mcu_h);
    if (length * 8 < mcus) throw PictureError(PictureFailure::kFormat, "JPEG: file too short for its size");
}

Dib ReadJpegFrom(std::span<const std::uint8_t> bytes, std::FILE* file, PictureSize most);

}  // namespace

PictureSize ReadJpegSize(std::span<const std::uint8_t> file) {
    Decompressor d;
    if (!ReadHeaderOnly(d, file, nullptr)) Fail(d);
    CheckSize(d.info.image_width, d.info.image_height);
    return {static_cast<std::int32_t>(d.info.image_width), static_cast<std::int32_t>(d.info.image_height)};
}

Dib ReadJpeg(std::span<const std::uint8_t> file, PictureSize most) { return ReadJpegFrom(file, nullptr, most); }
Dib ReadJpeg(std::FILE* file, PictureSize most) { return ReadJpegFrom({}, file, most); }

namespace {

Dib ReadJpegFrom(std::span<const std::uint8_t> bytes, std::FILE* file, PictureSize most) {
    Decompressor d;
    if (!ReadHeaderOnly(d, bytes, file)) Fail(d);
    CheckSize(d.info.image_width, d.info.image_height);
    CheckLengthHoldsMcus(d.info, file != nullptr ? OpenFileLength(file) : bytes.size());
    RowReducer reducer(static_cast<std::int32_t>(d.info.image_width), static_cast<std::int32_t>(d.info.image_height),
                       most);
    std::vector<std::uint32_t> row(d.info.image_width);
    if (!Decode(d, reducer, row.data())) {
        if (d.errors.message[0] == 0) std::snprintf(d.errors.message, sizeof d.errors.message, "unsupported layout");
        Fail(d);
    }
    return reducer.Take();
}

}  // namespace

}  // namespace platform::picture
