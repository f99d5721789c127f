#pragma once
// The work metafile: an enhanced metafile file of one page rectangle, made
// so that an OLE object's picture can travel in a document page. Its frame
// is the rectangle in hundredths of a millimetre and its reference device
// the printer the page is meant for (device size in pixels and millimetres),
// so a player lays it out as the printer would. Nothing on this platform
// draws into it: a live OLE item, the only drawer of such a page, does not
// exist here, so the file holds the header and the end record.

#include <cstdint>
#include <string>

#include "engine/base/geometry.h"

namespace platform::gdi {
class DeviceCapsSource;
}

namespace fv {

inline constexpr const char* kWorkMetafileDescription = "Folivra Work EMF";

class CWorkMetafile {
public:
    // `page` in form units; `reference` may be null (the screen at 96 dpi).
    // False when the file cannot be created.
    bool Create(const platform::gdi::DeviceCapsSource* reference, const std::string& file, const Rect& page,
                const std::string& description);
    // Writes the metafile; false when it was not created or cannot be written.
    bool Close();

private:
    std::string file_;
    std::string header_;
    bool open_ = false;
};

}  // namespace fv
