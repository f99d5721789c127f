#pragma once
// The enumerations of the drawing control's type library, as the host sees
// them. The model keeps other internal codes; enum_mappings.h translates.

#include <cstdint>

// clang-format off

namespace fv {

enum folOutput : std::int32_t {
    folOutputNone = 0, folOutputPrinter = 1, folOutputDocument = 2, folOutputDC = 3, folOutputOption = 4,
};
// Read only through LayerModeFromInternal, where internal 2 is LP and every other mode is AP.
enum folLayerMode : std::int32_t { folLayerModeAP = 0, folLayerModeLP = 1 };
// The order does not follow the internal object types; ObjectTypeFromInternal maps, for example,
// internal 9 to folBarcode.
enum folObjectType : std::int32_t {
    folLabel = 0, folLine = 1, folBox = 2, folCircle = 3, folArc = 4, folPolygon = 5, folPicture = 6,
    folBarcode = 7, folData = 8, folList = 9, folImage = 10, folOle = 11, folText = 12, folPdf417 = 13, folQR = 14,
};
// 36 values; FillPatternTable maps them in blocks, sending the gradations to 100 and above.
enum folFillPattern : std::int32_t {
    folFillNone = 0, folFillSolid = 1, folFillHorizontal = 2, folFillVertical = 3, folFillFdiagonal = 4,
    folFillBdiagonal = 5, folFillCross = 6, folFillDiagcross = 7, folFillPattern1 = 8, folFillPattern2 = 9,
    folFillPattern3 = 10, folFillPattern4 = 11, folFillPattern5 = 12, folFillPattern6 = 13,
    folFillGradationVertical1 = 14, folFillGradationVertical2 = 15, folFillGradationVertical3 = 16,
    folFillGradationVertical4 = 17, folFillGradationHorizontal1 = 18, folFillGradationHorizontal2 = 19,
    folFillGradationHorizontal3 = 20, folFillGradationHorizontal4 = 21, folFillGradationDiagonalUp1 = 22,
    folFillGradationDiagonalUp2 = 23, folFillGradationDiagonalUp3 = 24, folFillGradationDiagonalUp4 = 25,
    folFillGradationDiagonalDown1 = 26, folFillGradationDiagonalDown2 = 27, folFillGradationDiagonalDown3 = 28,
    folFillGradationDiagonalDown4 = 29, folFillGradationCornerBox1 = 30, folFillGradationCornerBox2 = 31,
    folFillGradationCornerBox3 = 32, folFillGradationCornerBox4 = 33, folFillGradationCenterBox1 = 34,
    folFillGradationCenterBox2 = 35,
};
// Passed to the model unchanged; an internal 0 or an unknown code reads as folLineNone.
enum folLineStyle : std::int32_t {
    folLineNone = 0, folLineSolid = 1, folLineDash = 2, folLineDot = 3, folLineDashDot = 4, folLineDashDotDot = 5,
};
// Shares kThreeStep with vertical alignment: 0, 1 and 2 become 1, 2 and 3.
enum folArcType : std::int32_t { folArcArc = 0, folArcChord = 1, folArcPie = 2 };
// kPolyTypes maps folPolyPoly to 2 and folPolyLine to 1; the curves map to 3 and 4.
enum folPolyType : std::int32_t { folPolyPoly = 0, folPolyLine = 1, folCurve = 2, folClosedCurve = 3 };
// Each value indexes kBarcodeTypes; an unknown internal code reads as folBarcodeNw7.
enum folBarcodeType : std::int32_t {
    folBarcodeNw7 = 0, folBarcodeCode39 = 1, folBarcodeJan8 = 2, folBarcodeJan13 = 3, folBarcodeItf = 4,
    folBarcodeCustomer = 5, folBarcodeCode128 = 6, folBarcodeUpcE = 7, folBarcodeUpcA = 8, folBarcodeEan128 = 9,
    folBarcodeCode39FullASCII = 10,
};
// LtoR, RtoL, UtoD and DtoU become 1, 3, 2 and 4.
enum folDirection : std::int32_t {
    folDirectionLtoR = 0, folDirectionRtoL = 1, folDirectionUtoD = 2, folDirectionDtoU = 3,
};
// Each value plus one is the internal code.
enum folBarAdjust : std::int32_t {
    folBarAdjustDefault = 0, folBarAdjustEasy = 1, folBarAdjustDetail = 2, folBarAdjustOutputDpi = 3,
};
enum folAlignment : std::int32_t { folAlignLeft = 0, folAlignRight = 1, folAlignCenter = 2, folAlignEven = 3 };
enum folVerticalAlignment : std::int32_t {
    folAlignVerticalTop = 0, folAlignVerticalCenter = 1, folAlignVerticalBottom = 2,
};
// Double and Bold are crossed internally, becoming 7 and 6.
enum folDecorateLine : std::int32_t {
    folDecorateLineNone = 0, folDecorateLineSolid = 1, folDecorateLineDash = 2, folDecorateLineDot = 3,
    folDecorateLineDashDot = 4, folDecorateLineDashDotDot = 5, folDecorateLineDouble = 6, folDecorateLineBold = 7,
};
enum folCharacterRatio : std::int32_t { folCharacterRatio2to1 = 0, folCharacterRatio3to2 = 1 };
// Errors are negative and 0 means success; folIdOk and folIdCancel share the type as positive
// values.
enum folError : std::int32_t {
    folNoError = 0, folErrNotOpenDocument = -1, folErrAlreadyOpenDocument = -2, folErrOpenDocument = -3,
    folErrWriteDocument = -4, folErrReadDocument = -5, folErrNotOpenPrinter = -6, folErrAlreadyOpenPrinter = -7,
    folErrInvalidHdc = -8, folErrNoPrinter = -9, folErrPrinterNotExists = -10, folErrCreateDc = -11,
    folErrStartDoc = -12, folErrStartPage = -13, folErrEndPage = -14, folErrEndDoc = -15,
    folErrCreateDocument = -16, folErrOleDraw = -17, folErrPrinterControl = -18, folErrOutputNone = -19,
    folErrObjectDraw = -20, folErrPaperSize = -21, folErrAddFormDenied = -22, folErrNotSupported = -23,
    folErrCSVInvalidSeparator = -24, folErrCSVEmptyFileName = -25, folErrCSVEmptyData = -26,
    folErrCSVNoAvailableField = -27, folErrCSVNoMatch = -28, folErrCSVDataField = -29,
    folErrCSVBarcodeField = -30, folErrCSVImageField = -31, folErrCSVTextField = -32, folErrCSVListField = -33,
    folErrCSVPDF417Field = -34, folErrCSVQRField = -35, folErrCSV = -36, folErrNotPassword = -37,
    folErrPrintNotPermitted = -38, folErrNotOpenOption = -39, folErrAlreadyOpenOption = -40,
    folErrOptionNotRegistered = -41, folErrOpenExtCharFile = -42, folIdOk = 1, folIdCancel = 2,
};
// Negative by design; AngleToInternal negates the value to index kAngles.
enum folAngle : std::int32_t { folAngle0 = 0, folAngle90 = -1, folAngle180 = -2, folAngle270 = -3 };
// Powers of two, so the flags combine with bitwise OR.
enum folFlags : std::int32_t {
    folFlagsCompress = 1, folFlagsPrinterCheck = 2, folFlagsSearchPicturePath = 4, folFlagsEasyDraw = 8,
    folFlagsNullBlank = 16, folFlagsNoThrowItem = 32, folFlagsCrypto = 64, folFlagsPrintNotPermitted = 128,
    folFlagsExtCharEmbed = 256,
};
// Declared out of numeric order; SeparatorTypeToInternal passes 1 to 3 through as they are.
enum folSeparatorType : std::int32_t { folSeparatorSpace = 2, folSeparatorComma = 1, folSeparatorTab = 3 };
// The values CXUserHeader::SetFlags accepts.
enum folDocumentHeader : std::int32_t { folDocumentHeaderNormal = 0, folDocumentHeaderSpoolManager = 1 };
// Starts at 1; PdfEccSelectToInternal refuses 0.
enum folPdfEccSelect : std::int32_t { folPdfEccPercent = 1, folPdfEccLevel = 2 };
enum folPdfFlip : std::int32_t {
    folPdfFlipNone = 0, folPdfFlipVertical = 1, folPdfFlipHorizontal = 2, folPdfFlipBoth = 3,
};
enum folPdfDataType : std::int32_t { folPdfDataTypeBinary = 0, folPdfDataTypeFileName = 1 };
enum folPdfDataDivide : std::int32_t { folPdfDataAuto = 0, folPdfDataOneByOne = 1 };
enum folQRDataType : std::int32_t { folQRDataTypeBinary = 0, folQRDataTypeFileName = 1 };
enum folQRDataDivide : std::int32_t { folQRDataAuto = 0, folQRDataOneByOne = 1 };
enum folQREccLevel : std::int32_t { folQREccLevelL = 0, folQREccLevelM = 1, folQREccLevelQ = 2, folQREccLevelH = 3 };
enum folQRModel : std::int32_t { folQRModel1 = 0, folQRModel2 = 1 };
// Mask patterns 0 to 7 are numbered from 1, between Auto (0) and None (9).
enum folQRMask : std::int32_t {
    folQRMaskAuto = 0, folQRMask0 = 1, folQRMask1 = 2, folQRMask2 = 3, folQRMask3 = 4, folQRMask4 = 5,
    folQRMask5 = 6, folQRMask6 = 7, folQRMask7 = 8, folQRMaskNone = 9,
};
enum folFigureType : std::int32_t {
    folFigureTriangle = 0, folFigureSquare = 1, folFigurePentagon = 2, folFigureHexagon = 3,
    folFigureHeptagon = 4, folFigureOctagon = 5,
};
// Passed through as 0 to 5; an unknown internal code reads as folArrowNoArrow.
enum folArrowType : std::int32_t {
    folArrowNoArrow = 0, folArrowArrow = 1, folArrowOpenArrow = 2, folArrowStealthArrow = 3,
    folArrowDiamondArrow = 4, folArrowOvalArrow = 5,
};
// Low, Middle and High become 2, 3 and 5 internally; an unknown code reads as Middle.
enum folArrowExtent : std::int32_t { folArrowExtentLow = 0, folArrowExtentMiddle = 1, folArrowExtentHigh = 2 };
enum folArrowLength : std::int32_t { folArrowLengthLow = 0, folArrowLengthMiddle = 1, folArrowLengthHigh = 2 };
// 0 to 5 pass both ways; an out-of-range internal code reads as Shadow.
enum folTextEffects : std::int32_t {
    folTextEffectsNone = 0, folTextEffectsShadow = 1, folTextEffectsOutline = 2,
    folTextEffectsShadowAndOutline = 3, folTextEffectsEmboss = 4, folTextEffectsEngrave = 5,
};

// clang-format on

}  // namespace fv
