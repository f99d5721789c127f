/*
 * Builds the in-memory QR set form: one layer named "QR" holding seventeen QR objects, Q0 to Q16,
 * each with SeqNo equal to its index, and only Q0 with Divide set to 1.
 */
#include "engine/automation/tests/symbol_form.h"

#include <string>

#include "engine/model/symbols/fv_qr.h"

namespace fv::testing {

std::unique_ptr<FvFedObject> MakeQRSetForm() {
    auto form = std::make_unique<FvFedObject>();
    form->SetFormInfo(std::make_unique<FvFormInfo>());
    auto layer = std::make_unique<FvLayer>();
    layer->Name = "QR";
    for (int i = 0; i <= 16; ++i) {
        auto qr = std::make_unique<FvQR>();
        qr->Name = "Q" + std::to_string(i);
        qr->Divide = i == 0 ? 1 : 0;
        qr->SeqNo = i;
        layer->AppendObject(std::move(qr));
    }
    form->AppendLayer(std::move(layer));
    return form;
}

}  // namespace fv::testing
