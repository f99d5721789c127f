// Pictures and picture fields, with the bytes of an embedded picture.

#include <fstream>
#include <sstream>

#include "engine/model/objects/fv_image.h"
#include "engine/model/objects/fv_image_field.h"
#include "tools/formc/vocabulary_parts.h"

namespace formc {
namespace {

using namespace fv;

// Reads the whole file in binary mode. A file that cannot be opened raises FormError with its
// path.
std::string ReadWorkFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FormError("the embedded picture \"" + path + "\" cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// An embedded picture as <EmbedData>; the form holds it in a work file
// while it is in memory. Without the element the picture is not embedded.
ChildContent EmbedData() {
    return ChildContent{"EmbedData",
                        [](const FvObjectBase& o, XmlWriter& out, const WriteContext&) {
                            const auto& image = static_cast<const FvImage&>(o);
                            // The element is written only when Embed is nonzero and a work file is
                            // named. The bytes come from that file at write time, not from memory.
                            if (image.Embed == 0 || image.EmbedFile.empty()) return;
                            const std::string bytes = ReadWorkFile(image.EmbedFile);
                            out.StartElement("EmbedData");
                            if (!bytes.empty()) out.HexBlock(bytes);
                            out.EndElement();
                        },
                        [](FvObjectBase& o, const std::vector<const XmlElement*>& found, const ReadContext& context) {
                            auto& image = static_cast<FvImage&>(o);
                            // The embedding is reset first, so a missing element always leaves the
                            // picture not embedded, whatever it held before.
                            image.Embed = 0;
                            image.EmbedFile.clear();
                            image.DataSize = 0;
                            if (found.empty()) return;
                            if (found.size() > 1) throw FormError("<EmbedData> given twice");
                            const std::string bytes = ParseHex(found.front()->text);
                            // The context stores the decoded bytes and supplies the work-file
                            // path. Embed is set to 1 only after the path and size are in place.
                            image.EmbedFile = context.make_work_file(bytes);
                            image.DataSize = static_cast<std::uint32_t>(bytes.size());
                            image.Embed = 1;
                        }};
}

// Shared by pictures and picture fields. The member pointers are FvImage's, so C must be FvImage
// or derive from it.
template <class C>
void AddImageAttributes(KindBuilder<C>& k) {
    AddObjectAttributes(k);
    k.Int("DocumentFlag", &FvImage::DocumentFlag, 0)
        .Int("Width", &FvImage::Width, 0)
        .Int("Height", &FvImage::Height, 0)
        .Int("Extra66", &FvImage::Extra66, 0)
        .Int("Extra67", &FvImage::Extra67, 0)
        .Text("FileName", &FvImage::FileName)
        .Int("Extra68", &FvImage::Extra68, 0)
        .Int("Frame", &FvImage::Frame, 0)
        .Int("LineStyle", &FvImage::LineStyle, 1)
        .Int("LineWidth", &FvImage::LineWidth, 15000)
        .Color("LineColor", &FvImage::LineColor, 0)
        .Int("BitmapWidth", &FvImage::BitmapWidth, 0)
        .Int("BitmapHeight", &FvImage::BitmapHeight, 0)
        .Int("KeepRatio", &FvImage::KeepRatio, 0)
        .Int("BitmapType", &FvImage::BitmapType, -1)
        .Int("Direction", &FvImage::Direction, 1)
        .Int("ImageAdjust", &FvImage::ImageAdjust, 1)
        .Int("ImageDpi", &FvImage::ImageDpi, 600);
}

ElementKind ImageKind() {
    KindBuilder<FvImage> k("FvImage");
    AddImageAttributes(k);
    k.Content(EmbedData());
    return k.Build();
}

ElementKind ImageFieldKind() {
    KindBuilder<FvImageField> k("FvImageField");
    AddImageAttributes(k);
    // A picture field adds its own field number, URL and Expire to the picture attributes, and
    // keeps the same embedded bytes.
    k.Int("FieldNumber", &FvImageField::FieldNumber, 0)
        .Text("URL", &FvImageField::URL)
        .Int("Expire", &FvImageField::Expire, 0)
        .Content(EmbedData());
    return k.Build();
}

}  // namespace

void AddPictureKinds(std::vector<ElementKind>& kinds) {
    kinds.push_back(ImageKind());
    kinds.push_back(ImageFieldKind());
}

}  // namespace formc
