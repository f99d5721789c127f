#include "platform/picture/png_colours.h"

#include <algorithm>
#include <cmath>

namespace platform::picture {
namespace {

// libpng's fixed-point gammas (100,000 for 1.0) and its own arithmetic on
// them, so that the tables match the library's to the byte.
constexpr double kFixedOne = 100000;
constexpr double kScreenGamma = 220000;  // 2.2
constexpr double kGammaThreshold = 5000;

bool Significant(double gamma) { return gamma < kFixedOne - kGammaThreshold || gamma > kFixedOne + kGammaThreshold; }
double Reciprocal(double a) { return std::floor(1e10 / a + .5); }
double Reciprocal2(double a, double b) { return std::floor(1e15 / a / b + .5); }

std::uint32_t Correct8(std::uint32_t value, double gamma) {
    if (value == 0 || value >= 255 || !Significant(gamma)) return value;
    return static_cast<std::uint32_t>(std::floor(255 * std::pow(value / 255., gamma * 1e-5) + .5));
}
double Product2(double a, double b) { return std::floor(a * 1e-5 * b + .5); }

std::uint32_t Correct16(std::uint32_t value, double gamma) {
    if (value == 0 || value >= 65535) return value;
    return static_cast<std::uint32_t>(std::floor(65535 * std::pow(value / 65535., gamma * 1e-5) + .5));
}

// libpng keeps 11 bits of a 16-bit sample for its gamma tables when it cuts
// the samples to 8 bits afterwards.
constexpr int kGammaShift = 5;
constexpr std::uint32_t kGammaMost = (1u << (16 - kGammaShift)) - 1;

// An entry of libpng's 16-bit gamma table: the sample's top 11 bits,
// corrected and widened to 16 bits again.
std::uint32_t Table16(std::uint32_t value, double gamma) {
    const std::uint32_t top = value >> kGammaShift;
    if (!Significant(gamma)) return (top * 65535 + (1u << (15 - kGammaShift))) / kGammaMost;
    return static_cast<std::uint32_t>(std::floor(65535 * std::pow(top / double(kGammaMost), gamma * 1e-5) + .5));
}

// libpng's png_composite_16.
std::uint32_t Composite16(std::uint32_t fg, std::uint32_t alpha, std::uint32_t bg) {
    const std::uint32_t t = fg * alpha + bg * (65535 - alpha) + 32768;
    return (t + (t >> 16)) >> 16;
}

std::array<std::uint8_t, 256> Table(double gamma) {
    std::array<std::uint8_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(Correct8(i, gamma));
    return table;
}

// libpng's png_composite: the 8-bit blend, rounded its way.
std::uint32_t Composite8(std::uint32_t fg, std::uint32_t alpha, std::uint32_t bg) {
    const std::uint32_t t = fg * alpha + bg * (255 - alpha) + 128;
    return ((t + (t >> 8)) >> 8) & 0xFF;
}

// A sample of `depth` bits widened to 8, as libpng expands low depths.
std::uint32_t Widen(std::uint32_t v, int depth) {
    switch (depth) {
    case 1: return v * 0xFF;
    case 2: return v * 0x55;
    case 4: return v * 0x11;
    default: return v;
    }
}

}  // namespace

PngColours::PngColours(png_const_structrp png, png_const_inforp info)
    : colour_type_(png_get_color_type(png, info)), depth_(png_get_bit_depth(png, info)) {
    palette_alpha_.fill(255);
    if (colour_type_ == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(png, const_cast<png_inforp>(info), &entries, &count) != 0) {
            for (int i = 0; i < count && i < 256; ++i)
                palette_[static_cast<std::size_t>(i)] =
                    std::uint32_t{entries[i].red} << 16 | std::uint32_t{entries[i].green} << 8 | entries[i].blue;
        }
    }
    png_bytep alphas = nullptr;
    int transparent_count = 0;
    png_color_16p transparent = nullptr;
    const bool has_trns =
        png_get_tRNS(png, const_cast<png_inforp>(info), &alphas, &transparent_count, &transparent) != 0;
    if (has_trns && colour_type_ == PNG_COLOR_TYPE_PALETTE && alphas != nullptr) {
        for (int i = 0; i < transparent_count && i < 256; ++i) palette_alpha_[static_cast<std::size_t>(i)] = alphas[i];
    } else if (has_trns && transparent != nullptr) {
        has_transparent_colour_ = true;
        const bool grey = (colour_type_ & PNG_COLOR_MASK_COLOR) == 0;
        transparent_[0] = grey ? transparent->gray : transparent->red;
        transparent_[1] = grey ? transparent->gray : transparent->green;
        transparent_[2] = grey ? transparent->gray : transparent->blue;
    }
    const bool alpha_channel = (colour_type_ & PNG_COLOR_MASK_ALPHA) != 0;

    // The file's gamma and the screen's, as libpng settles them: without a
    // gamma (or sRGB) chunk both stay 1.0 and nothing is corrected.
    png_fixed_point file_gamma_fixed = 0;
    const bool has_gamma = png_get_gAMA_fixed(png, info, &file_gamma_fixed) != 0 && file_gamma_fixed > 0;
    const double file_gamma = has_gamma ? file_gamma_fixed : kFixedOne;
    const double screen_gamma = has_gamma ? kScreenGamma : kFixedOne;
    png_color_16p background = nullptr;
    const bool has_background = png_get_bKGD(png, const_cast<png_inforp>(info), &background) != 0;
    compose_ = has_background && (alpha_channel || has_trns);
    to_screen_ = Reciprocal2(file_gamma, screen_gamma);
    to_linear_ = Reciprocal(file_gamma);
    from_linear_ = Reciprocal(screen_gamma);
    tables_ = Significant(to_screen_) || (compose_ && (Significant(file_gamma) || Significant(screen_gamma)));
    gamma_ = Table(tables_ ? to_screen_ : kFixedOne);
    to_1_ = Table(to_linear_);
    from_1_ = Table(from_linear_);
    // libpng's 16-to-8-bit gamma table, by the boundaries of its outputs:
    // output i starts where the sample's top bits reach boundary i - 1.
    const double back_to_file = Product2(file_gamma, screen_gamma);
    for (std::uint32_t i = 0; i < bounds_.size(); ++i)
        bounds_[i] = (Correct16(i * 257 + 128, back_to_file) * kGammaMost + 32768) / 65535 + 1;
    if (!compose_) return;

    // The background at the file's depth (a palette's entry, grey widened),
    // then on the screen and in linear light.
    std::uint32_t bg[3];
    if (colour_type_ == PNG_COLOR_TYPE_PALETTE) {
        const std::uint32_t entry = palette_[background->index];
        bg[0] = entry >> 16 & 0xFF, bg[1] = entry >> 8 & 0xFF, bg[2] = entry & 0xFF;
    } else if ((colour_type_ & PNG_COLOR_MASK_COLOR) == 0) {
        bg[0] = bg[1] = bg[2] = depth_ == 16 ? background->gray : Widen(background->gray, depth_);
    } else {
        bg[0] = background->red, bg[1] = background->green, bg[2] = background->blue;
    }
    for (int c = 0; c < 3; ++c) {
        back_[c] = back_1_[c] = bg[c];
        if (!tables_) continue;
        if (depth_ == 16) {
            if (Significant(to_screen_)) back_[c] = Correct16(bg[c], to_screen_);
            if (Significant(to_linear_)) back_1_[c] = Correct16(bg[c], to_linear_);
        } else {
            back_[c] = Correct8(bg[c], to_screen_);
            back_1_[c] = Correct8(bg[c], to_linear_);
        }
    }
}

PngColours::Sample PngColours::Read(const std::uint8_t* row, std::uint32_t i) const {
    Sample s{};
    const auto at16 = [&](std::size_t k) { return std::uint32_t{row[2 * k]} << 8 | row[2 * k + 1]; };
    const std::uint32_t most = depth_ == 16 ? 0xFFFF : 0xFF;
    s.alpha = most;
    switch (colour_type_) {
    case PNG_COLOR_TYPE_PALETTE: {
        const std::size_t bit = std::size_t{i} * static_cast<std::size_t>(depth_);
        const std::uint32_t index = (row[bit / 8] >> (8 - depth_ - bit % 8)) & ((1u << depth_) - 1);
        const std::uint32_t entry = palette_[index];
        s.value[0] = entry >> 16 & 0xFF, s.value[1] = entry >> 8 & 0xFF, s.value[2] = entry & 0xFF;
        s.alpha = palette_alpha_[index];
        return s;
    }
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_GRAY_ALPHA: {
        const bool alpha = colour_type_ == PNG_COLOR_TYPE_GRAY_ALPHA;
        std::uint32_t grey;
        if (depth_ == 16) {
            grey = at16(alpha ? 2 * std::size_t{i} : i);
            if (alpha) s.alpha = at16(2 * std::size_t{i} + 1);
        } else if (depth_ == 8) {
            grey = row[alpha ? 2 * std::size_t{i} : i];
            if (alpha) s.alpha = row[2 * std::size_t{i} + 1];
        } else {
            const std::size_t bit = std::size_t{i} * static_cast<std::size_t>(depth_);
            grey = (row[bit / 8] >> (8 - depth_ - bit % 8)) & ((1u << depth_) - 1);
        }
        if (has_transparent_colour_ && grey == transparent_[0]) s.alpha = 0;
        s.value[0] = s.value[1] = s.value[2] = depth_ < 8 ? Widen(grey, depth_) : grey;
        return s;
    }
    default: {  // RGB, RGBA
        const std::size_t channels = colour_type_ == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
        const std::size_t first = channels * std::size_t{i};
        for (std::size_t c = 0; c < channels; ++c) {
            const std::uint32_t v = depth_ == 16 ? at16(first + c) : row[first + c];
            if (c < 3)
                s.value[c] = v;
            else
                s.alpha = v;
        }
        if (has_transparent_colour_ && s.value[0] == transparent_[0] && s.value[1] == transparent_[1] &&
            s.value[2] == transparent_[2])
            s.alpha = 0;
        return s;
    }
    }
}

std::uint32_t PngColours::Channel8(std::uint32_t v, std::uint32_t alpha, int c) const {
    if (!compose_ || alpha == 255) return gamma_[v];
    if (alpha == 0) return back_[c];
    if (!tables_) return Composite8(v, alpha, back_[c]);
    return from_1_[Composite8(to_1_[v], alpha, back_1_[c])];
}

// 16-bit samples are corrected and composed at their own depth, as the
// library does before it cuts them to 8 bits (the library's tables round
// within a step of what is computed here).
std::uint32_t PngColours::Channel16(std::uint32_t v, std::uint32_t alpha, int c) const {
    if (!compose_ || alpha == 0xFFFF) {
        if (!tables_) return v >> 8;
        // The 8-bit value of libpng's table: the first whose boundary lies
        // above the sample's top 11 bits.
        const std::uint32_t top = v >> kGammaShift;
        const auto first = std::upper_bound(bounds_.begin(), bounds_.end(), top);
        return static_cast<std::uint32_t>(first - bounds_.begin());
    }
    if (alpha == 0) return back_[c] >> 8;
    if (!tables_) return Composite16(v, alpha, back_[c]) >> 8;
    return Table16(Composite16(Table16(v, to_linear_), alpha, back_1_[c]), from_linear_) >> 8;
}

std::uint32_t PngColours::Pixel(const std::uint8_t* row, std::uint32_t i) const {
    const Sample s = Read(row, i);
    std::uint32_t pixel = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const std::uint32_t v = depth_ == 16 ? Channel16(s.value[c], s.alpha, c) : Channel8(s.value[c], s.alpha, c);
        pixel |= (v & 0xFF) << (16 - 8 * c);
    }
    return pixel;
}

}  // namespace platform::picture
