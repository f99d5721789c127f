#pragma once
// One input as a metafile: read, then played upright and turned onto a
// small image. Refusals are PictureError; nothing may read out of bounds.

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/metafile_player.h"
#include "platform/picture/picture_error.h"

// Text records choose fonts through Qt's font database, which exists only
// with an application object: one offscreen for the whole run.
inline void EnsureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "metafile_player_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

// fontconfig keeps its configuration for the life of the process; the leak
// checker at exit would count it against the player.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

template <class Read>
int FuzzMetafile(const std::uint8_t* data, std::size_t size, Read read) {
    EnsureGuiApplication();
    try {
        const platform::picture::Metafile metafile = read(std::span<const std::uint8_t>(data, size));
        platform::picture::MetafileSize(metafile);
        platform::gdi::ImageSurface surface(48, 48, 96, 96);
        platform::gdi::DeviceContext dc(surface);
        // A tenth of what a picture may cost: under the sanitizers painting
        // is some ten times slower, and a seed that spends a picture's whole
        // allowance (a record of 60,000 lines under a pen as wide as the
        // picture) took longer than an input may on a loaded machine.
        constexpr double kAllowance = platform::gdi::kPictureAllowance / 10;
        for (int direction : {1, 2}) platform::gdi::PlayMetafile(dc, metafile, {2, 2, 46, 30}, direction, kAllowance);
    } catch (const platform::picture::PictureError&) {}
    return 0;
}
