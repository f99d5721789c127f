#pragma once
// The 32-bit class tags of the model classes: 0xF3F1 in the high half, the
// class's number in the low half. Every tagged chunk starts with one.

#include <cstdint>

namespace fv {

inline constexpr std::uint32_t kTagFvFedObject = 0xF3F10100;
inline constexpr std::uint32_t kTagFvFontDesc = 0xF3F10200;
inline constexpr std::uint32_t kTagFvFormInfo = 0xF3F10300;
inline constexpr std::uint32_t kTagFvLayer = 0xF3F10400;
inline constexpr std::uint32_t kTagFvObject = 0xF3F10500;
inline constexpr std::uint32_t kTagFvGraphic = 0xF3F10501;
inline constexpr std::uint32_t kTagFvLine = 0xF3F10502;
inline constexpr std::uint32_t kTagFvBox = 0xF3F10503;
inline constexpr std::uint32_t kTagFvCircle = 0xF3F10504;
inline constexpr std::uint32_t kTagFvArc = 0xF3F10505;
inline constexpr std::uint32_t kTagFvPolygon = 0xF3F10506;
inline constexpr std::uint32_t kTagFvText = 0xF3F10507;
inline constexpr std::uint32_t kTagFvData = 0xF3F10508;
inline constexpr std::uint32_t kTagFvList = 0xF3F10509;
inline constexpr std::uint32_t kTagFvImage = 0xF3F1050A;
inline constexpr std::uint32_t kTagFvBarcode = 0xF3F1050B;
inline constexpr std::uint32_t kTagFvOle = 0xF3F1050C;
inline constexpr std::uint32_t kTagFvPdf417 = 0xF3F1050D;
inline constexpr std::uint32_t kTagFvQR = 0xF3F1050E;
inline constexpr std::uint32_t kTagFvTextField = 0xF3F1050F;
inline constexpr std::uint32_t kTagFvImageField = 0xF3F10510;
inline constexpr std::uint32_t kTagFvGroup = 0xF3F10511;
inline constexpr std::uint32_t kTagFvMacroPdf = 0xF3F10512;

}  // namespace fv
