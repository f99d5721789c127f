#pragma once
// The shop's programs speak Japanese whatever the machine's locale: Qt's own
// dialogs (their buttons, the print dialog) and the report viewer inside
// the program take their texts from the program's language.

namespace orvane {

// Makes Japanese the program's language and loads Qt's Japanese texts.
// Called by every program of the system once its QApplication exists.
void Japanese_Language_Set();

}  // namespace orvane
