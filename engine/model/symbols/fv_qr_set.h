#pragma once
// Finding the symbols of a divided QR set or a macro PDF417 by name: a set
// names its members in child lists and parent names, and they may lie in
// any layer of the form.

#include <string_view>

namespace fv {

class FvFedObject;
class FvObject;

// The first object, over the form's layers in order and each layer's
// objects in order, whose name equals `name` exactly; null when none does.
FvObject* FindObjectByName(std::string_view name, const FvFedObject& form);

}  // namespace fv
