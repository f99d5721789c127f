#pragma once
// The shop's programs speak Japanese whatever the machine's locale: Qt's own
// dialogs (their buttons, the print dialog, the file dialogs' dates and
// kinds) and the report viewer inside the program take their texts and
// formats from the program's language and locale.

namespace orvane {

// Makes Japanese the locale Qt takes for the machine's, by which it formats
// what it shows the machine's way (the dates and sizes in the file
// dialogs); the C library keeps the machine's own. Called by every program
// of the system before its QApplication exists: Qt reads the machine's
// locale once, at its first use.
void Japanese_Locale_Set();

// Makes Japanese the program's language and loads Qt's Japanese texts.
// Called by every program of the system once its QApplication exists.
void Japanese_Language_Set();

}  // namespace orvane
