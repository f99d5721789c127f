#pragma once
// CFvBarQRModule: the binding of the optional QR module libFvBarQR.so. A
// thin binder without data of its own: code makes one on the stack around
// each use; the module's state (loaded, failed for good, reference count)
// is process-wide. Besides passing calls through, it fills the module's
// blocks from FvQR objects, divides the data of a divided QR set over its
// symbols, and checks data before the automation accepts them.
//
// Without the module nothing fails: IsLoaded is false, new FvQR objects
// keep their fallback defaults, and the pass-through calls answer
// kQRModuleMissing without calling anything. A host that carries the
// encoder itself binds the built-in entry points with MarkLoaded instead,
// and no module file is looked for while they are bound.

#include <cstdint>

#include "engine/barcode/barcode_modules_blocks.h"

namespace fv {

class CByteBuffer;
class FvFedObject;
class FvQR;

class CFvBarQRModule {
public:
    // What the pass-through calls answer while the module is not loaded (a
    // CheckParameter answer of 0 already means "not valid").
    static constexpr int kQRModuleMissing = -1003;

    CFvBarQRModule() = default;
    virtual ~CFvBarQRModule() = default;

    // First load: 1 when it succeeded, 0 when it failed (for good). Later:
    // 0 while loaded (one more reference), 1 after a failed load.
    static int Load();
    // Binds the engine's own QR encoder in place of the module file (when
    // nothing is bound yet) and adds a reference, as Load does.
    static void MarkLoaded();
    static void Unload();
    static bool IsLoaded();
    // The handle of the bound module (null unless loaded).
    static void* GetModuleHandle();

    int DefaultStruct(QRParamBlock* param, QRDrawBlock* draw) const;
    // 0: the data can be encoded.
    int CheckData(QRParamBlock* param) const;
    int DummyCalcSize(QRParamBlock* param, QRDrawBlock* draw) const;
    // Non-zero: the value is valid for that property.
    int CheckParameter(int code, int value) const;

    // Draws the symbol's prepared piece (DrawData, DivideIndex,
    // DivideTotal) at the object's place; with a cell size that is not
    // fixed and DummyCalcSize set, the cells are sized on the dummy data
    // first. Answers the module's result.
    int Draw(FvQR& qr, void* dc, int dpi_x, int dpi_y, int scale_percent) const;

    // Give every symbol of the set headed by `parent` its piece and part
    // numbers: the parent's data cut into consecutive pieces of each
    // symbol's capacity, or each symbol its own data. Every symbol of the
    // set gets the parity of the whole message (all pieces in order).
    void DivideDataAuto(FvQR& parent, const FvFedObject& form) const;
    void DivideDataOneByOne(FvQR& parent, const FvFedObject& form) const;

    // Whether `buffer` can be encoded by the object's parameters (read from
    // its data file first when `reread_file` and DataType is 1); a symbol of
    // a divided set is checked as part 1 of 1.
    bool CheckObjectData(const FvQR& qr, CByteBuffer& buffer, bool reread_file) const;
    // Whether `buffer` (or the file it names) divides over the set headed
    // by `parent` with every piece encodable and nothing left over.
    bool CheckDividedData(const FvQR& parent, CByteBuffer& buffer, const FvFedObject& form) const;

    // The module's defaults into the object.
    static void StoreParamBlocks(FvQR& qr, const QRParamBlock& param, const QRDrawBlock& draw);
    // The blocks as the object gives them (data pointing at its DrawData; a
    // symbol of a set carries the set's parity).
    static void FillParamBlock(QRParamBlock& param, const FvQR& qr);
    static void FillDrawBlock(QRDrawBlock& draw, const FvQR& qr, void* dc, int dpi_x, int dpi_y, int scale_percent);
};

}  // namespace fv
