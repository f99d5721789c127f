#pragma once
// A printer's settings as one record, as the printer objects and the page
// set-up read and write them: the fields of the Windows device mode the
// engine treats as behaviour, with the field mask that says which settings
// the printer's driver supports. CUPS fills it from a destination's
// defaults and capabilities (printers.h); print jobs take it per page.

#include <cstdint>
#include <string>

namespace platform::printing {

// Bits of DevMode::fields.
enum DevModeField : std::uint32_t {
    DM_ORIENTATION = 0x1,
    DM_PAPERSIZE = 0x2,
    DM_PAPERLENGTH = 0x4,
    DM_PAPERWIDTH = 0x8,
    DM_SCALE = 0x10,
    DM_COPIES = 0x100,
    DM_DEFAULTSOURCE = 0x200,
    DM_PRINTQUALITY = 0x400,
    DM_COLOR = 0x800,
    DM_DUPLEX = 0x1000,
    DM_YRESOLUTION = 0x2000,
    DM_TTOPTION = 0x4000,
    DM_COLLATE = 0x8000,
    DM_FORMNAME = 0x10000,
};

inline constexpr std::int16_t kOrientPortrait = 1;
inline constexpr std::int16_t kOrientLandscape = 2;

struct DevMode {
    std::string device_name;  // the printer's name
    std::uint16_t driver_version = 0;
    std::uint32_t fields = 0;  // DevModeField bits
    std::int16_t orientation = kOrientPortrait;
    std::int16_t paper_size = 0;    // paper code (paper_table.h); 256 a user size
    std::int16_t paper_length = 0;  // 0.1 mm, for a user size
    std::int16_t paper_width = 0;   // 0.1 mm, for a user size
    std::int16_t scale = 100;       // percent
    std::int16_t copies = 1;
    std::int16_t default_source = 0;  // bin number
    std::int16_t print_quality = 0;   // negative: draft -1 … high -4; positive: dots per inch
    std::int16_t color = 1;           // 1 monochrome, 2 colour
    std::int16_t duplex = 1;          // 1 simplex, 2 long edge, 3 short edge
    std::int16_t y_resolution = 0;
    std::int16_t tt_option = 0;
    std::int16_t collate = 0;
    std::string form_name;  // the paper's name

    bool operator==(const DevMode&) const = default;
};

}  // namespace platform::printing
