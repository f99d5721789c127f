#pragma once
// A text set on one line, as the screens' one-line boxes show it and the
// grid's print-out prints it: each line break the shop typed (CR LF, CR or
// LF) is one space, as is a tab or any other blank that the drawing of a
// line shows as a space (measured, such a blank has no width of its own or
// the width of a tab stop; made a space, it is measured as it is drawn).

#include <QString>

namespace platform::forms {

QString one_line_text(const QString& text);

}  // namespace platform::forms
