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
// code page 932 and NUL-terminated.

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
typedef struct PdfParamBlock PdfParamBlock;
struct PdfParamBlock {
    int32_t Size;  // sizeof(PdfParamBlock)
    void* Dc;
    int32_t DpiX;
    int32_t DpiY;
    uint32_t Color;
    int32_t Scale;  // percent
    int32_t X;      // form units
    int32_t Y;
    int32_t Width;
    int32_t Height;
    int32_t Reserved40;
    int32_t Reserved44;
    const uint8_t* Data;
    int32_t DataLength;
    int32_t DummySource;  // 1 generate dummy data, 0 use DummyText
    int32_t DummyKind;    // kind of generated dummy data (1-3)
    int32_t DummyLength;
    void* ModuleDummyBuffer;  // the module's own
    const char* DummyText;
    int32_t DummyCalcSize;  // sizes are worked out on the dummy data
    int32_t FixedModule;
    int32_t ModuleRows;
    int32_t ModuleColumns;
    int32_t ModuleAspect;
    int32_t AdjustType;    // 1 or 4
    int32_t FixedElement;  // the object's FixedElement + 1 (1 or 2)
    int32_t ElementWidth;
    int32_t ElementHeight;
    int32_t AspectWidth;
    int32_t AspectHeight;
    int32_t CorrectWidth;
    int32_t CorrectHeight;
    int32_t EccSelect;  // 1 percent, 2 level
    int32_t EccLevel;
    int32_t EccPercent;
    int32_t Flip;
    int32_t Rotation;  // 0, 256, 512 or 768
    int32_t Invert;
    int32_t Truncate;
    int32_t IsMacro;
    int32_t AutoRows;
    int32_t AutoColumns;
    int32_t BlockCount;  // macro fields from here to AutoDivide
    int32_t TimeStamp;   // seconds since 1970
    int32_t TimestampField;
    const char* SenderID;
    const char* AddressID;
    int32_t FileSizeField;
    int32_t ChecksumField;
    const char* FileID;
    const char* FileName;
    int32_t ChildCount;
    PdfParamBlock** Children;  // ChildCount blocks, in child order, while encoding or drawing
    int32_t Reserved212;
    int32_t Zero216;
    int32_t Zero220;
    int32_t Reserved224;
    int32_t AutoDivide;      // 1: the module cuts the parent's data over the set
    uintptr_t ModuleOwn[7];  // the module's own
    int32_t RatioWidth;
    int32_t RatioHeight;
};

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
