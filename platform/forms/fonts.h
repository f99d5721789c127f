#pragma once
// Fonts of the screens. The screens name Windows faces ("ＭＳ ゴシック",
// "ＭＳ Ｐゴシック", ...); here they resolve to the IPA fonts through Qt's font
// substitution, and the application font becomes a Japanese UI font so that
// Japanese text never falls back to a face without its glyphs.

#include <QFont>
#include <QString>

namespace platform::forms {

// The family used for the user interface: the first installed of IPAPGothic,
// IPAGothic, IPAexGothic (empty when none is installed).
QString ui_font_family();

// Registers the Windows face names as substitutes and sets the application
// font to the UI family at 9 points. Called by init_runtime().
void install_japanese_fonts();

// A font as a screen designer gives it: face name and size in points
// (fractions such as 11.25 kept).
QFont screen_font(const QString& face, double points, bool bold = false);

}  // namespace platform::forms
