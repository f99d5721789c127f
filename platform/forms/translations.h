#pragma once
// Qt's own texts in Japanese: the buttons of the standard dialogs ("OK",
// "Cancel" of the print and file dialogs), their labels and tool tips. The
// shop reads Japanese whatever the machine's locale is set to.

class QString;

namespace platform::forms {

// Loads Qt's Japanese catalogue into the running application once, with
// the few texts it lacks (the kind "Folder" of the file dialogs); false
// (and a line in the program's log) when it is not installed, in which
// case Qt's English texts stay.
bool install_qt_translations();

// The folder the catalogues are looked for in.
QString qt_translations_folder();

}  // namespace platform::forms
