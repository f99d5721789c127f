#pragma once
// What the stand-in barcode modules of the binding tests record of the
// calls they receive; the tests read it through FakeQRModuleCalls() and
// FakePdfModuleCalls(), found with dlsym in the loaded module.

#include <string>
#include <vector>

#include "engine/barcode/barcode_modules_blocks.h"

struct FakeQRCalls {
    int draw_calls = 0;
    int dummy_calc_calls = 0;
    int check_data_calls = 0;
    QRParamBlock last_param{};  // as FvQRDraw got it
    QRDrawBlock last_draw{};
    std::string last_data;        // the bytes FvQRDraw got
    std::string last_dummy_data;  // the bytes FvQRDummyCalcSize got
    QRDrawBlock last_dummy_draw{};
};

struct FakePdfCalls {
    int initialized = 0;  // blocks initialised and not released yet
    int draw_calls = 0;
    int macro_encode_calls = 0;
    PdfParamBlock last_block{};  // as FvPdfDraw or FvPdfMacroEncode got it
    std::string last_data;
    std::vector<std::string> child_names;  // dummy texts of the children at the last encode
    std::vector<int> child_data_lengths;
};

using FakeQRCallsProc = FakeQRCalls* (*)();
using FakePdfCallsProc = FakePdfCalls* (*)();
