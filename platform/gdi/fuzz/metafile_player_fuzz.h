#pragma once
// One input as a metafile: read, then played upright and turned onto a
// small image. Refusals are PictureError; nothing may read out of bounds.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/device_context.h"
#include "platform/gdi/image_surface.h"
#include "platform/gdi/metafile_player.h"
#include "platform/picture/picture_error.h"

template <class Read>
int FuzzMetafile(const std::uint8_t* data, std::size_t size, Read read) {
    try {
        const platform::picture::Metafile metafile = read(std::span<const std::uint8_t>(data, size));
        platform::picture::MetafileSize(metafile);
        platform::gdi::ImageSurface surface(48, 48, 96, 96);
        platform::gdi::DeviceContext dc(surface);
        for (int direction : {1, 2}) platform::gdi::PlayMetafile(dc, metafile, {2, 2, 46, 30}, direction);
    } catch (const platform::picture::PictureError&) {}
    return 0;
}
