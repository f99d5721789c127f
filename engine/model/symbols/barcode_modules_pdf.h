#pragma once
// CFvBarPdfModule: the binding of the optional PDF417 module
// libFvBarPdf.so. A thin binder without data of its own (code makes one on
// the stack around each use); the module's state is process-wide. Besides
// passing calls through, it fills the module's parameter blocks from
// FvPdf417 and FvMacroPdf objects, prepares the children of a macro PDF417
// and checks macro data before the automation accepts them.
//
// The viewer binds the engine's own encoder instead (MarkLoaded) and never
// needs the module.
//
// Without the module nothing fails: IsLoaded is false, new FvPdf417
// objects keep their built-in defaults, and the pass-through calls answer
// kPdfModuleMissing without calling anything.

#include <string>
#include <vector>

#include "engine/barcode/barcode_modules_blocks.h"
#include "engine/base/geometry.h"

namespace fv {

class CByteBuffer;
class FvFedObject;
class FvMacroPdf;
class FvPdf417;

class CFvBarPdfModule {
public:
    // What the pass-through calls answer while the module is not loaded (a
    // CheckParameter answer of 0 already means "not valid").
    static constexpr int kPdfModuleMissing = -1003;

    CFvBarPdfModule() = default;
    virtual ~CFvBarPdfModule() = default;

    // Loaded after the call (first load or one more reference): the answer
    // of FvPdfVersionCheck. Otherwise 0 when the load failed now, 1 when it
    // failed before.
    static int Load();
    // Binds the PDF417 encoder the engine carries itself in place of the
    // module (the viewer's way): loaded, one more reference, then
    // FvPdfVersionCheck on the calling thread, whose answer it returns.
    // The module file is never looked for while this binding holds.
    static int MarkLoaded();
    static void Unload();
    static bool IsLoaded();
    static void* GetModuleHandle();

    int Initialize(PdfParamBlock* block) const;
    int Release(PdfParamBlock* block) const;
    int Draw(PdfParamBlock* block) const;
    int MacroEncode(PdfParamBlock* parent) const;
    int MacroDraw(PdfParamBlock* parent) const;
    // Non-zero: the value is valid for that property.
    int CheckParameter(int code, int value) const;

    // The block from the object's members; the texts it points at are kept
    // in the object's ModuleWork, the data are the object's own bytes.
    void FillParamBlock(PdfParamBlock& block, FvPdf417& pdf) const;
    // The drawing fields: device context, scale, resolution.
    void FillDrawBlock(PdfParamBlock& block, void* dc, int scale_percent, Size resolution) const;
    // The module's defaults into the object (Data becomes that many zero
    // bytes).
    static void StoreParamBlock(FvPdf417& pdf, const PdfParamBlock& block);

    // Initialises and fills the object's block and gives it its data: the
    // file the data name (read into `buffer`) or the object's bytes. False
    // for an unreadable file or an object without data.
    bool FillBlockWithData(FvPdf417& pdf, PdfParamBlock& block, CByteBuffer& buffer) const;
    // Hangs the children's blocks on the parent's, in child order. With
    // automatic division the children get no data (the module cuts the
    // parent's); otherwise each its own. With a device context every child
    // block also gets the drawing fields, at the print resolution of the
    // child's layer. False when a child is missing.
    bool PrepareMacroChildren(FvMacroPdf& parent, const FvFedObject& form, void* dc, int scale_percent) const;
    // Initialise and fill every child's block (before a macro drawing).
    void InitChildBlocks(FvMacroPdf& parent, const FvFedObject& form) const;
    // Releases the children's blocks and frees what was prepared for them.
    void FreeMacroChildren(FvMacroPdf& parent, const FvFedObject& form) const;
    // Whether `buffer` (or the file the parent's data name) is accepted as
    // the data of the macro PDF417 headed by `parent`.
    bool CheckMacroData(FvMacroPdf& parent, const FvFedObject& form, CByteBuffer& buffer) const;

    // The "FileVersion" of the bound module's file; of the program (or the
    // library holding the engine) when no module is bound.
    std::string GetModuleVersion() const;
};

}  // namespace fv
