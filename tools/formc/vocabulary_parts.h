#pragma once
// The attributes every drawing object shares, and the groups of object
// kinds the vocabulary is made of (one file per group).

#include <vector>

#include "engine/model/form/fv_object.h"
#include "engine/model/objects/fv_graphic.h"
#include "tools/formc/vocabulary_builder.h"

namespace formc {

// The default text of SeqNo and DrawSeq: numbered by position when left
// out (SeqNo: the object's place among all objects of the form, from 0;
// DrawSeq: its place in its layer, from 1).
inline constexpr const char* kAutoNumber = "auto";

// Name, SeqNo, StartX, StartY, Transparent, Visible, BackColor, DrawSeq,
// EndCap, Join, ReservedValue, ReservedBlock. Texts start with other pen
// ends than the rest.
template <class C>
void AddObjectAttributes(KindBuilder<C>& kind, std::int32_t end_cap = 0, std::int32_t join = 0) {
    using fv::FvObject;
    kind.Text("Name", &FvObject::Name)
        .Add(
            "SeqNo", kAutoNumber, [](const C& o) { return IntegerText(o.SeqNo); },
            [](C& o, std::string_view text) { o.SeqNo = static_cast<std::int32_t>(ParseInteger(text, 0, INT32_MAX)); })
        .Int("StartX", &FvObject::StartX, 0)
        .Int("StartY", &FvObject::StartY, 0)
        .Bit("Transparent", &FvObject::Flags, FvObject::kFlagTransparent, true)
        .Bit("Visible", &FvObject::Flags, FvObject::kFlagVisible, true)
        .Color("BackColor", &FvObject::BackColor, 0xFFFFFF)
        .Add(
            "DrawSeq", kAutoNumber, [](const C& o) { return IntegerText(o.DrawSeq); },
            [](C& o, std::string_view text) {
                o.DrawSeq = static_cast<std::int32_t>(ParseInteger(text, INT32_MIN, INT32_MAX));
            })
        .Int("EndCap", &FvObject::EndCap, end_cap)
        .Int("Join", &FvObject::Join, join)
        .Int("ReservedValue", &FvObject::ReservedValue, 0)
        .Block("ReservedBlock", &FvObject::ReservedBlock);
}

// The pen and fill of line art: FillPattern, FillColor, LineStyle,
// LineWidth, LineColor.
template <class C>
void AddGraphicAttributes(KindBuilder<C>& kind) {
    using fv::FvGraphic;
    kind.Int("FillPattern", &FvGraphic::FillPattern, 0)
        .Color("FillColor", &FvGraphic::FillColor, 0)
        .Int("LineStyle", &FvGraphic::LineStyle, 1)
        .Int("LineWidth", &FvGraphic::LineWidth, 15000)
        .Color("LineColor", &FvGraphic::LineColor, 0);
}

void AddLineArtKinds(std::vector<ElementKind>& kinds);
void AddTextKinds(std::vector<ElementKind>& kinds);
void AddPictureKinds(std::vector<ElementKind>& kinds);
void AddSymbolKinds(std::vector<ElementKind>& kinds);
void AddOleKind(std::vector<ElementKind>& kinds);

}  // namespace formc
