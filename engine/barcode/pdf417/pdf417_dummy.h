#pragma once
// Dummy data: the stand-in text a symbol is sized on, so that a symbol
// keeps its module size whatever its real data.

#include "engine/barcode/barcode_modules_blocks.h"

namespace fv {

// Longest dummy data of each kind (1 letters, 2 digits, 3 kana) and of a
// dummy text.
inline constexpr int kPdfDummyLetterLimit = 1850;
inline constexpr int kPdfDummyDigitLimit = 2710;
inline constexpr int kPdfDummyKanaLimit = 1108;

// Writes DummyBuffer (DummyLength bytes and a closing zero) from the
// record's dummy settings, freeing the old buffer: "ABC...Z", "0123456789"
// or "あいうえおかきくけこ" (code page 932) repeated, or DummyText, whose
// length becomes DummyLength. With `text_allowed` false (the older record
// layout, which has no DummyText) DummyPattern 0 means letters.
// 0; -10 a DummyKind outside 1 to 3; -11 a length out of range; -1 out of
// memory.
int MakePdfDummy(FvPdfParam& record, bool text_allowed);

// Frees DummyBuffer.
void FreePdfDummy(FvPdfParam& record);

}  // namespace fv
