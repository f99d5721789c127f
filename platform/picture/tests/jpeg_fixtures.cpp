/*
 * Builds JPEG test files of one flat colour by running libjpeg's compressor into memory, then
 * splitting its output into marker segments and writing them back out with changes. Encode
 * produces the plain file. Segments cuts it at each marker, and for a scan it also finds where the
 * entropy data ends. WriteFlatJpeg copies those segments in order, adds copies of the first AC
 * scan before the end-of-image marker, and can drop each scan's entropy data. WithStray works on
 * any file and inserts bytes before the n-th occurrence of a marker.
 */
#include "platform/picture/tests/jpeg_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace picturetest {
namespace {

// A segment of the file: a marker with its parameters and, for a scan, its
// entropy data.
struct Segment {
    std::size_t begin = 0, end = 0;
    std::size_t data = 0;  // where a scan's entropy data begins
    std::uint8_t marker = 0;
};

// Takes the first two bytes as the start-of-image marker without checking them. Each later segment
// starts at `at`, with its marker code in the byte after.
std::vector<Segment> Segments(const std::vector<std::uint8_t>& f) {
    std::vector<Segment> out;
    out.push_back({0, 2, 2, 0xD8});
    std::size_t at = 2;
    while (at + 2 <= f.size()) {
        Segment s;
        s.begin = at;
        s.marker = f[at + 1];
        // Parsing stops at the end-of-image marker, or when too few bytes remain to hold a length
        // field. Either case closes the list with a two-byte segment.
        if (s.marker == 0xD9 || at + 4 > f.size()) {
            s.end = s.data = at + 2;
            out.push_back(s);
            break;
        }
        // The big-endian length counts its own two bytes. For example, a length of 0x0011 at `at`
        // = 20 puts the parameters' end at 20 + 2 + 17 = 39.
        s.data = at + 2 + (std::size_t{f[at + 2]} << 8 | f[at + 3]);
        s.end = s.data;
        if (s.marker == 0xDA) {  // entropy data up to the next marker that is not a restart
            // Stuffed FF 00 pairs and restart markers D0–D7 stay part of the data. With no later
            // marker, the data runs to one byte before the file's end.
            while (s.end + 1 < f.size() &&
                   !(f[s.end] == 0xFF && f[s.end + 1] != 0 && (f[s.end + 1] < 0xD0 || f[s.end + 1] > 0xD7)))
                ++s.end;
        }
        out.push_back(s);
        at = s.end;
    }
    return out;
}

// The colour space and component count must be set before jpeg_set_defaults, which chooses its
// defaults from them. jpeg_mem_dest allocates `buffer`, which is freed after its bytes are copied
// out.
std::vector<std::uint8_t> Encode(const JpegRecipe& r) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(r.width);
    info.image_height = static_cast<JDIMENSION>(r.height);
    info.input_components = r.components;
    info.in_color_space = r.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    if (r.untransformed) jpeg_set_colorspace(&info, JCS_RGB);
    info.write_JFIF_header = FALSE;
    info.arith_code = r.arithmetic ? TRUE : FALSE;
    std::vector<jpeg_scan_info> scans;
    // The zero-initialised fields leave Ss, Se, Ah and Al at 0. That gives one interleaved DC scan
    // followed by one full-band AC scan per component, so 1 + components scans in all.
    if (r.progressive) {
        jpeg_scan_info dc{};
        dc.comps_in_scan = r.components;
        for (int c = 0; c < r.components; ++c) dc.component_index[c] = c;
        scans.push_back(dc);
        for (int c = 0; c < r.components; ++c) {
            jpeg_scan_info ac{};
            ac.comps_in_scan = 1;
            ac.component_index[0] = c;
            ac.Ss = 1;
            ac.Se = 63;
            scans.push_back(ac);
        }
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    // One row of `level` samples is written for every scanline, so the picture is flat.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.components), r.level);
    JSAMPROW rows[1] = {row.data()};
    while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

}  // namespace

std::vector<std::uint8_t> WriteFlatJpeg(const JpegRecipe& recipe) {
    const std::vector<std::uint8_t> encoded = Encode(recipe);
    const std::vector<Segment> segments = Segments(encoded);
    std::vector<std::uint8_t> out;
    // The first AC scan with the tables defined right before it (copied
    // with the first repeat only: they stay in force for the others).
    std::size_t tables_begin = 0, repeat_begin = 0, repeat_end = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        // In a scan header, the byte at begin + 4 is the component count, and the byte after the
        // two-byte component entries is Ss. A nonzero Ss marks an AC scan; with one component,
        // that byte is begin + 7.
        if (s.marker == 0xDA && encoded[s.begin + 4 + 2 * encoded[s.begin + 4] + 1] != 0 && repeat_end == 0) {
            std::size_t first = i;
            while (first > 0 && (segments[first - 1].marker == 0xC4 || segments[first - 1].marker == 0xCC)) --first;
            tables_begin = segments[first].begin;
            repeat_begin = s.begin;
            repeat_end = s.end;
        }
    }
    for (const Segment& s : segments) {
        if (s.marker == 0xD9) {
            for (int n = 0; n < recipe.repeated_ac_scans; ++n)
                out.insert(out.end(),
                           encoded.begin() + static_cast<std::ptrdiff_t>(n == 0 ? tables_begin : repeat_begin),
                           encoded.begin() + static_cast<std::ptrdiff_t>(repeat_end));
        }
        // Dropping the data keeps only the scan's header.
        const std::size_t end = s.marker == 0xDA && recipe.without_data ? s.data : s.end;
        out.insert(out.end(), encoded.begin() + static_cast<std::ptrdiff_t>(s.begin),
                   encoded.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // When there is no AC scan, the loop above inserted empty ranges; this check turns that case
    // into an error.
    if (recipe.repeated_ac_scans > 0 && repeat_end == 0) throw std::logic_error("no AC scan to repeat");
    return out;
}

std::vector<std::uint8_t> WithStray(std::vector<std::uint8_t> file, std::uint8_t code, int n,
                                    const std::vector<std::uint8_t>& stray) {
    // Starts after the start-of-image marker. The stray bytes go before the FF of the n-th match.
    for (std::size_t at = 2; at + 1 < file.size(); ++at) {
        if (file[at] != 0xFF || file[at + 1] != code || --n > 0) continue;
        file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), stray.begin(), stray.end());
        return file;
    }
    throw std::logic_error("no such segment");
}

}  // namespace picturetest
