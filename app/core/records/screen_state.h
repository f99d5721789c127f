#pragma once
// What the screens share while the program runs: the open menu entry, the
// columns of the last master lookup and the code field whose list is shown.

#include <array>

#include <QPointer>
#include <QWidget>

#include "app/core/values/value.h"

namespace orvane {

// Index (0 to 11) of the open menu entry; Menu_None (menu_entries.h) when
// none is.
extern int Menu_Index;

// The columns left by the last Master_Get; slots a lookup does not write
// keep their earlier values.
extern std::array<Value, 16> Master_Result;

// The numeric field whose code list is shown, and the label of its name.
extern QPointer<QWidget> Active_Code_Field;
extern QPointer<QWidget> Active_Code_Label;

}  // namespace orvane
