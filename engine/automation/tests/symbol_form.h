#pragma once
// A form built in memory for the 2-D parameter tests: a divided QR set's
// head "Q0" with sixteen more QR symbols "Q1" … "Q16" to add as children.

#include <memory>

#include "engine/model/form/fv_fed_object.h"

namespace fv::testing {

std::unique_ptr<FvFedObject> MakeQRSetForm();

}  // namespace fv::testing
