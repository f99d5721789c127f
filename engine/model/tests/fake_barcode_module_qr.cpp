// A stand-in for the QR module: it encodes nothing, records what it is
// given and answers with values of its own, so that the binding tests can
// tell its defaults from the built-in ones. Built once complete and once
// without FvQRCheckParameter (FAKE_QR_INCOMPLETE).

#include "fake_barcode_module.h"

namespace {
FakeQRCalls calls;

std::string Bytes(const QRParamBlock* p) {
    return p->Data != nullptr && p->DataLength > 0 ? std::string(reinterpret_cast<const char*>(p->Data), p->DataLength)
                                                   : std::string();
}
}  // namespace

extern "C" {

FakeQRCalls* FakeQRModuleCalls() { return &calls; }

int FvQRDefaultStruct(QRParamBlock* param, QRDrawBlock* draw) {
    if (param != nullptr) {
        *param = QRParamBlock{};
        param->Model = 0;
        param->EccLevel = 3;
        param->Mask = 4;
        param->Version = 7;
    }
    if (draw != nullptr) {
        *draw = QRDrawBlock{};
        draw->DpiX = draw->DpiY = 600;
        draw->Scale = 100;
        draw->Color = 0x123456;
        draw->CellMode = 1;
        draw->CellWidth = 7;
        draw->CellHeight = 8;
        draw->CorrectWidth = 1;
        draw->CorrectHeight = 2;
        draw->ResolutionMode = 4;
        draw->Direction = 3;
    }
    return 0;
}

int FvQRCheckData(QRParamBlock* param) {
    ++calls.check_data_calls;
    calls.last_param = *param;
    // Up to 100 bytes fit a symbol here.
    return param->Data != nullptr && param->DataLength > 0 && param->DataLength <= 100 ? 0 : 1;
}

int FvQRDummyCalcSize(QRParamBlock* param, QRDrawBlock* draw) {
    ++calls.dummy_calc_calls;
    calls.last_dummy_data = Bytes(param);
    calls.last_dummy_draw = *draw;
    draw->CellMode = 1;
    draw->CellWidth = draw->CellHeight = 3;
    return 0;
}

int FvQRDraw(QRParamBlock* param, QRDrawBlock* draw) {
    ++calls.draw_calls;
    calls.last_param = *param;
    calls.last_draw = *draw;
    calls.last_data = Bytes(param);
    return 0;
}

#ifndef FAKE_QR_INCOMPLETE
int FvQRCheckParameter(int code, int value) { return code == 3101 && value >= 0 && value <= 3 ? 1 : 0; }
#endif
}
