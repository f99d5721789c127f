// The QR module file as a shop installs it beside the drawing control,
// here made of the engine's own QR encoder: the tests that need QR symbols
// drawn find it through the library path.

#include "engine/barcode/qr/qr_entry_points.h"

extern "C" {

__attribute__((visibility("default"))) int FvQRDefaultStruct(QRParamBlock* param, QRDrawBlock* draw) {
    return fv::FvQRDefaultStruct(param, draw);
}
__attribute__((visibility("default"))) int FvQRDraw(QRParamBlock* param, QRDrawBlock* draw) {
    return fv::FvQRDraw(param, draw);
}
__attribute__((visibility("default"))) int FvQRDummyCalcSize(QRParamBlock* param, QRDrawBlock* draw) {
    return fv::FvQRDummyCalcSize(param, draw);
}
__attribute__((visibility("default"))) int FvQRCheckData(QRParamBlock* param) { return fv::FvQRCheckData(param); }
__attribute__((visibility("default"))) int FvQRCheckParameter(int code, int value) {
    return fv::FvQRCheckParameter(code, value);
}
}
