/*
 * Defines the screens' shared state; Menu_Index starts at zero and both widget pointers start
 * null.
 */
#include "app/core/records/screen_state.h"

namespace orvane {

int Menu_Index = 0;
std::array<Value, 16> Master_Result;
QPointer<QWidget> Active_Code_Field;
QPointer<QWidget> Active_Code_Label;

}  // namespace orvane
