// The control's stored properties: loading and saving them in a property
// bag or in the binary stream.
#include <exception>

#include "controls/printers/printers_client.h"
#include "controls/view/fv_view_ctrl.h"
#include "controls/view/x_document.h"
#include "platform/automation/automation_error.h"
#include "platform/log/log.h"

namespace fv {

namespace pa = platform::automation;

// A bag sets the members only; the printer collection learns nothing.
void CFvViewCtrl::LoadPropertyBag(pa::PropertyBag& bag) {
    CViewProperties loaded = props_;
    CBagPropExchange px(bag, true, false);
    ExchangeBagProperties(px, loaded);
    KeepStoredValuesInRange(loaded);
    props_ = loaded;
    document_->SetWorkDirectory(props_.WorkPath);
    modified_ = false;
}

void CFvViewCtrl::SavePropertyBag(pa::PropertyBag& bag, bool save_all) {
    CBagPropExchange px(bag, false, save_all);
    ExchangeBagProperties(px, props_);
    modified_ = false;
}

// A stream that ends early or holds nonsense leaves every property as it
// was.
void CFvViewCtrl::LoadStream(std::string_view bytes) {
    CViewProperties loaded;
    try {
        loaded = LoadViewStream(bytes);
    } catch (const std::exception& e) {
        platform::log::write("FvView", std::string("stored properties not read: ") + e.what());
        throw pa::AutomationError(pa::E_FAIL, e.what());
    }
    KeepStoredValuesInRange(loaded);
    props_ = loaded;
    document_->SetWorkDirectory(props_.WorkPath);
    PassSettingsToPrinters();
    modified_ = false;
}

std::string CFvViewCtrl::SaveStream() {
    modified_ = false;
    return SaveViewStream(props_);
}

}  // namespace fv
