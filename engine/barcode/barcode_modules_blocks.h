#pragma once
// The parameter blocks and entry points shared with the optional barcode
// modules libFvBarQR.so (QR, divided QR) and libFvBarPdf.so (PDF417, macro
// PDF417). The engine fills the blocks from its QR and PDF417 objects and
// calls the modules through these C entry points; a module writes its
// results back into the blocks.
//
// The fields keep the order of the modules' original 32-bit interface, but
// every pointer (device context, data, texts, child blocks) is a native
// pointer, so the blocks are laid out by the compiler rather than at fixed
// byte offsets. PdfParamBlock::Size holds sizeof(PdfParamBlock), the layout
// a module announces with FvPdfVersionCheck. Texts handed to a module are
// code page 932 and NUL-terminated. The device context a module paints on
// is an engine BarcodeRectSink (engine/barcode/barcode_rect_sink.h).

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// QR symbol parameters (one symbol, or one part of a divided set). The
// 32-bit interface had 44 bytes: ten int32 fields at offsets 0 to 36 and
// the data address at 40. Here the int32 fields keep their offsets and the
// data address is a native pointer at 40 (8 bytes), so the block has 48
// (engine/barcode/qr/qr_block_layout.h lists both layouts).
typedef struct QRParamBlock {
    int32_t Model;     // 0 model 1, 1 model 2
    int32_t EccLevel;  // 0 L, 1 M, 2 Q, 3 H
    int32_t Mask;      // -1 automatic, 0-7 a pattern, 8 none
    int32_t Version;   // 0 automatic
    int32_t Reserved1;
    int32_t StructuredAppend;  // 1 when the symbol is one part of a divided set
    int32_t PartNumber;        // 1-16
    int32_t PartCount;         // 1-16
    // Reserved (0) in the 32-bit interface. kQRSetParityGiven | parity: the
    // parity byte of the whole message of a divided set, the same in every
    // symbol of the set; 0: the parity of this symbol's own data.
    int32_t SetParity;
    int32_t DataLength;  // bytes to encode
    const uint8_t* Data;
} QRParamBlock;

enum { kQRSetParityGiven = 0x100 };

// How one QR symbol is drawn. The 32-bit interface had 72 bytes: the device
// context handle at 0 and seventeen int32 fields at 4 to 68. Here the device
// is a native pointer at 0 (8 bytes) and every int32 field lies 4 bytes
// further on (8 to 72); the block has 80.
typedef struct QRDrawBlock {
    // The device the symbol is painted on; the built-in encoder paints on a
    // fv::QRModuleSink (engine/barcode/qr/qr_module_sink.h).
    void* Dc;
    int32_t DpiX;  // resolution the symbol is built for
    int32_t DpiY;
    int32_t Scale;   // percent
    uint32_t Color;  // 0x00BBGGRR
    int32_t X;       // form units (1/1000 twip)
    int32_t Y;
    int32_t Width;
    int32_t Height;
    int32_t SymbolWidth;  // out: the painted symbol's extent, form units
    int32_t SymbolHeight;
    int32_t CellMode;   // 1 fixed cell size (CellWidth, CellHeight); 2 from Width and Height
    int32_t CellWidth;  // pixels
    int32_t CellHeight;
    int32_t CorrectWidth;  // ink corrections, pixels
    int32_t CorrectHeight;
    int32_t ResolutionMode;  // 1 DpiX and DpiY (600 when 0); otherwise the device's
    int32_t Direction;       // 1-4
} QRDrawBlock;

// One PDF417 symbol; a macro PDF417 hangs its children's blocks on its own.
// The module's original interface fixed a 268-byte record of 32-bit fields
// and addresses; the members keep its order, and the comment of each gives
// its offset there (the encoder's field table in pdf417/pdf417_param.h holds
// the same offsets and is checked by its tests). "out" fields are written by
// the module. Lengths and positions in form units (1/1000 twip).
typedef struct PdfParamBlock PdfParamBlock;
struct PdfParamBlock {
    int32_t Size;                 // 0 out: sizeof(PdfParamBlock)
    void* Dc;                     // 4: the BarcodeRectSink the symbol is painted on (null: none)
    int32_t DpiX;                 // 8: resolution for sizing when AdjustType is 1
    int32_t DpiY;                 // 12
    uint32_t Color;               // 16: carried, not read (the sink paints in its own colour)
    int32_t Scale;                // 20: percent applied to every painted coordinate
    int32_t Left;                 // 24: origin of the symbol
    int32_t Top;                  // 28
    int32_t Width;                // 32: width of the object's area (ElementMode 2)
    int32_t Height;               // 36: carried, not read
    int32_t SymbolWidth;          // 40 out
    int32_t SymbolHeight;         // 44 out
    const uint8_t* Data;          // 48
    int32_t DataLength;           // 52
    int32_t DummyPattern;         // 56: nonzero dummy data from DummyKind, 0 the DummyText
    int32_t DummyKind;            // 60: 1 letters, 2 digits, 3 kana
    int32_t DummyLength;          // 64
    char* DummyBuffer;            // 68 out: the module's dummy data, freed by FvPdfRelease
    const char* DummyText;        // 72
    int32_t DummyCalcSize;        // 76: element sizes from a symbol of dummy data
    int32_t FixedModule;          // 80: AutoRows/AutoColumns may leave a count to the module
    int32_t ModuleRows;           // 84: 3-90
    int32_t ModuleColumns;        // 88: 1-30
    int32_t ModuleAspect;         // 92: carried, not read
    int32_t AdjustType;           // 96: 1 DpiX/DpiY, otherwise the device's resolution
    int32_t ElementMode;          // 100: the object's FixedElement + 1; 1 element sizes as given, 2 from Width
    int32_t ElementWidth;         // 104 in/out: pixels per module
    int32_t ElementHeight;        // 108 in/out: pixels per row
    int32_t AspectWidth;          // 112
    int32_t AspectHeight;         // 116
    int32_t CorrectWidth;         // 120: pixels off the far end of each bar
    int32_t CorrectHeight;        // 124: pixels off a bar's edge above a light module
    int32_t EccSelect;            // 128: 1 percent, 2 level
    int32_t EccLevel;             // 132: 0-8
    int32_t EccPercent;           // 136
    int32_t Flip;                 // 140: 1 rows reversed, 2 rows mirrored, 3 both
    int32_t Rotation;             // 144: 0, 256, 512 or 768
    int32_t Invert;               // 148: the spaces are painted instead of the bars
    int32_t Truncate;             // 152
    int32_t Macro;                // 156: the symbol is the first of a macro PDF417
    int32_t AutoRows;             // 160
    int32_t AutoColumns;          // 164
    int32_t BlockCount;           // 168: macro fields from here to DivideAuto
    int32_t TimestampValue;       // 172: seconds since 1970
    int32_t Timestamp;            // 176: the first segment carries the time stamp
    const char* SenderID;         // 180
    const char* AddressID;        // 184
    int32_t FileSize;             // 188: the first segment carries the file size
    int32_t Checksum;             // 192: the first segment carries the checksum
    const char* FileID;           // 196
    const char* FileName;         // 200
    int32_t ChildCount;           // 204
    PdfParamBlock** Children;     // 208: ChildCount blocks, in child order, while encoding or drawing
    char* MacroPattern;           // 212 out: the segment's bar-pattern text, freed by FvPdfRelease
    int32_t MacroModules;         // 216 out: modules per row of that text
    int32_t MacroRows;            // 220 out
    int32_t MacroRowChars;        // 224 out: digits per row of that text
    int32_t DivideAuto;           // 228: 1 the parent's data are cut over the set
    uint16_t InfoRows;            // 232 out: the symbol as last encoded, from here to InfoPatternSize
    uint16_t InfoColumns;         // 234
    uint16_t InfoPixelWidth;      // 236
    uint16_t InfoPixelHeight;     // 238
    int32_t InfoKind;             // 240: 0 normal, 1 truncated
    uint16_t InfoEccLevel;        // 244
    uint16_t InfoPadCodewords;    // 246
    uint16_t InfoMacroCodewords;  // 248
    uint16_t InfoDataCodewords;   // 250: without the length descriptor
    uint16_t InfoEccCodewords;    // 252
    uint16_t Reserved254;         // 254
    int32_t InfoPatternSize;      // 256: bytes of the bar-pattern text
    int32_t RatioWidth;           // 260: module ratio, 1-25
    int32_t RatioHeight;          // 264
};

// The same record as the encoder's interface names it.
typedef PdfParamBlock FvPdfParam;

// Entry points of libFvBarQR.so.
typedef int (*FvQRDrawProc)(QRParamBlock*, QRDrawBlock*);
typedef int (*FvQRCheckDataProc)(QRParamBlock*);
typedef int (*FvQRDummyCalcSizeProc)(QRParamBlock*, QRDrawBlock*);
typedef int (*FvQRDefaultStructProc)(QRParamBlock*, QRDrawBlock*);
typedef int (*FvQRCheckParameterProc)(int code, int value);

// Entry points of libFvBarPdf.so.
typedef int (*FvPdfBlockProc)(PdfParamBlock*);  // FvPdfInitialize, FvPdfRelease, FvPdfDraw,
                                                // FvPdfGetBarSize, FvPdfMakeDummy,
                                                // FvPdfMacroEncode, FvPdfMacroDraw
typedef int (*FvPdfCheckParameterProc)(int code, int value);
typedef int (*FvPdfVersionCheckProc)(void);

#ifdef __cplusplus
}
#endif
