#pragma once
// CEnumVariant: the enumerator _NewEnum of the forms, layers and objects
// collections hands out, over a snapshot of the members taken when it is
// made (later order moves do not change it).

#include "platform/automation/enum_variant.h"

namespace fv {

using CEnumVariant = platform::automation::EnumVariant;

}  // namespace fv
