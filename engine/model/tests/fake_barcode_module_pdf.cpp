// A stand-in for the PDF417 module: it encodes nothing, keeps one
// allocation per initialised block (so a block never released shows), and
// records what it is given.

#include "fake_barcode_module.h"
#include "platform/system/file_version_info.h"

FV_MODULE_VERSION_INFO("FileVersion=9.9.9.9")

namespace {
// One record for the whole module, shared by every call; FakePdfModuleCalls hands out its address.
FakePdfCalls calls;

std::string Bytes(const PdfParamBlock* b) {
    return b->Data != nullptr && b->DataLength > 0 ? std::string(reinterpret_cast<const char*>(b->Data), b->DataLength)
                                                   : std::string();
}
}  // namespace

extern "C" {

FakePdfCalls* FakePdfModuleCalls() { return &calls; }

int FvPdfVersionCheck() { return 1; }

int FvPdfInitialize(PdfParamBlock* b) {
    if (b->DummyBuffer == nullptr) ++calls.initialized;  // a block initialised twice keeps its one allocation
    delete[] b->DummyBuffer;
    *b = PdfParamBlock{};
    b->Size = sizeof(PdfParamBlock);
    b->DpiX = b->DpiY = 300;
    b->Scale = 100;
    b->FixedModule = 1;
    b->ModuleRows = 40;
    b->ModuleColumns = 12;
    b->AdjustType = 4;
    // The binding reads ElementMode 2 as FixedElement 1, and Rotation 512 as Direction 3.
    b->ElementMode = 2;
    b->ElementWidth = 6;
    b->ElementHeight = 11;
    b->AspectWidth = 2;
    b->AspectHeight = 1;
    b->EccSelect = 2;
    b->EccLevel = 5;
    b->EccPercent = 10;
    b->Rotation = 512;
    b->AutoRows = b->AutoColumns = 1;
    b->DummyPattern = 1;
    b->DummyKind = 2;
    b->DummyLength = 120;
    b->DummyCalcSize = 1;
    b->RatioWidth = 1;
    b->RatioHeight = 3;
    // The one-byte buffer marks an initialised block. FvPdfRelease refuses a block without it and
    // answers -6, so releasing twice lowers the count only once.
    b->DummyBuffer = new char[1]{};
    return 0;
}

int FvPdfRelease(PdfParamBlock* b) {
    if (b->DummyBuffer == nullptr) return -6;
    delete[] b->DummyBuffer;
    b->DummyBuffer = nullptr;
    --calls.initialized;
    return 0;
}

int FvPdfDraw(PdfParamBlock* b) {
    ++calls.draw_calls;
    calls.last_block = *b;
    calls.last_data = Bytes(b);
    return 0;
}

int FvPdfGetBarSize(PdfParamBlock*) { return 0; }
int FvPdfMakeDummy(PdfParamBlock*) { return 0; }
// Accepts only code 3018 with a value up to 1000.
int FvPdfCheckParameter(int code, int value) { return code == 3018 && value <= 1000 ? 1 : 0; }

int FvPdfMacroEncode(PdfParamBlock* parent) {
    ++calls.macro_encode_calls;
    calls.last_block = *parent;
    calls.last_data = Bytes(parent);
    calls.child_names.clear();
    calls.child_data_lengths.clear();
    // Children are read from the parent's Children array, ChildCount entries in all; with two
    // children, the length limit below is 300 bytes.
    for (int i = 0; i < parent->ChildCount; ++i) {
        const PdfParamBlock* child = parent->Children[i];
        // A child without DummyText is recorded as an empty name.
        calls.child_names.push_back(child->DummyText != nullptr ? child->DummyText : "");
        calls.child_data_lengths.push_back(child->DataLength);
    }
    // Each symbol of the group carries up to 100 bytes.
    return parent->DataLength <= 100 * (1 + parent->ChildCount) ? 0 : -3;
}

int FvPdfMacroDraw(PdfParamBlock*) { return 0; }
}
