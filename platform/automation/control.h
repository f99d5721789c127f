#pragma once
// Control: what a host asks of an automation object that is also a control
// placed on its form, besides its window (Object::create_window): the
// ambient state the host keeps for it, its events and its stored
// properties. The object answers through Object::control(), so a host that
// created it by ProgID reaches it without knowing its class.
//
// Events are method calls on the host's sinks: each event is invoked by its
// dispatch id (DISPATCH_METHOD) on every sink advised, in the order the
// sinks were advised.

#include <string>
#include <string_view>

#include "platform/automation/object.h"

namespace platform::automation {

class Dispatch;
class PropertyBag;

class Control {
public:
    virtual ~Control() = default;

    // Ambient user mode: false while the host's form is being designed.
    virtual void SetUserMode(bool user_mode) = 0;
    // While frozen the host takes no events.
    virtual void FreezeEvents(bool freeze) = 0;
    // The size the host gives the control, in hundredths of a millimetre.
    virtual void SetExtent(int cx, int cy) = 0;

    virtual void Advise(Ref<Dispatch> sink) = 0;
    virtual void Unadvise(Dispatch* sink) = 0;

    // Stored properties: a property bag (named values; `save_all` writes
    // values equal to their defaults too) and the binary stream form.
    virtual void LoadPropertyBag(PropertyBag& bag) = 0;
    virtual void SavePropertyBag(PropertyBag& bag, bool save_all) = 0;
    virtual void LoadStream(std::string_view bytes) = 0;
    virtual std::string SaveStream() = 0;
    // Whether a property changed since the last save.
    virtual bool IsDirty() const = 0;
};

}  // namespace platform::automation
