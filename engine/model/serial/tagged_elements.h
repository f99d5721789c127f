#pragma once
// Containers of tagged objects (the form's fonts and layers, a layer's
// objects): a DWORD count, then per element its class tag and its chunk.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/model/serial/object_base.h"

namespace fv {

template <class Element>
void WriteTaggedElements(CArchive& ar, std::span<Element* const> elements) {
    ar.write_u32(static_cast<std::uint32_t>(elements.size()));
    for (Element* element : elements) element->SerializeTagged(ar);
}

// Reads the elements: `make(tag)` gives a new element (std::unique_ptr) for
// a tag it expects, null for any other; a null element's chunk is skipped.
// `add(element)` takes each element read.
template <class Make, class Add>
void ReadTaggedElements(CArchive& ar, Make&& make, Add&& add) {
    const std::uint32_t count = ReadElementCount(ar, 8);  // a tag and a length at least
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t tag = ar.read_u32();
        auto element = make(tag);
        if (!element) {
            FvObjectBase::SkipChunk(ar);
            continue;
        }
        element->SerializeTagged(ar);
        add(std::move(element));
    }
}

}  // namespace fv
