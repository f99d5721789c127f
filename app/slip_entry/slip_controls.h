#pragma once
// The kinds of controls the slip screen is built from, each made with its
// name, place (twips, relative to its parent) and design properties in one
// call: captions, name labels, the three input controls and the buttons.
// Input controls start empty.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "app/core/in_numeric.h"
#include "app/core/in_text.h"
#include "app/slip_entry/goods_row_geometry.h"
#include "app/slip_entry/name_label.h"
#include "platform/forms/colors.h"
#include "platform/forms/twips.h"

namespace platform::forms {
class PictureButton;
}

namespace orvane::slip_controls {

using platform::forms::TwipsRect;

// No control-array index.
inline constexpr int No_Index = -1;

// Input-method modes of the text fields.
enum class Ime : std::int16_t { On = 1, Disabled = 3, Hiragana = 4, Katakana = 5 };

// The red of the captions of required fields.
inline constexpr platform::forms::OleColor Caption_Red = 0x000000FF;
// The grey of fields that only show a value.
inline constexpr platform::forms::OleColor Display_Grey = platform::forms::rgb(192, 192, 192);

QLabel* Caption(QWidget* parent, std::string_view name, int index, std::string_view text, TwipsRect r,
                bool red = false);
Name_Label* Name_Box(QWidget* parent, std::string_view name, int index, TwipsRect r);
In_Numeric* Numeric(QWidget* parent, std::string_view name, int index, TwipsRect r, int max_length);
InText* Text(QWidget* parent, std::string_view name, int index, TwipsRect r, int max_length, Ime ime);
InText_Multi* Multi(QWidget* parent, std::string_view name, TwipsRect r, int max_length, Ime ime);
// A small button of a block (clear, copy, search) with its tooltip.
QPushButton* Small_Button(QWidget* parent, std::string_view name, int index, std::string_view caption,
                          std::string_view tooltip, TwipsRect r);
// A button of the black bar at the foot of a slip screen, `left` twips in.
platform::forms::PictureButton* Bar_Button(QWidget* bar, std::string_view name, std::string_view caption,
                                           std::string_view tooltip, int left);
// A field that only shows a value: disabled and grey.
void Make_Display_Only(In_Numeric* field);

// The colours of the slip screens' two address blocks (0x00BBGGRR).
inline constexpr platform::forms::OleColor Todoke_Box_Back = platform::forms::rgb(204, 255, 204);
inline constexpr platform::forms::OleColor Todoke_Box_Border = platform::forms::rgb(0, 100, 0);
inline constexpr platform::forms::OleColor Todoke_Box_Heading = platform::forms::rgb(0, 128, 0);
inline constexpr platform::forms::OleColor Tokuisaki_Box_Back = platform::forms::rgb(255, 222, 190);
inline constexpr platform::forms::OleColor Tokuisaki_Box_Border = platform::forms::rgb(128, 64, 0);
inline constexpr platform::forms::OleColor Tokuisaki_Box_Heading = platform::forms::rgb(255, 128, 0);

// A coloured box with a border under a block's controls.
QFrame* Block_Box(QWidget* parent, std::string_view name, int index, TwipsRect r, platform::forms::OleColor back,
                  platform::forms::OleColor border);
// The heading bar of a block: white text on the block's colour.
QLabel* Block_Heading(QWidget* parent, int index, std::string_view text, TwipsRect r, platform::forms::OleColor back);
// The three parts of a telephone number from `left` at `top`, joined by
// "-" labels with the names and indexes given.
void Telephone_Row(QWidget* parent, int top, int left, std::array<In_Numeric**, 3> parts,
                   std::array<std::pair<std::string_view, int>, 2> dashes, std::array<std::string_view, 3> names);

// A sunken frame holding a detail (goods rows or relay amounts).
QFrame* Detail_Frame(QWidget* parent, std::string_view name, TwipsRect r);
// The headings of the goods rows' columns ("Label5" 1 to 7): white text on
// dark grey.
void Column_Headings(QWidget* parent, const Goods_Columns& columns);
// A label showing a stored value: a sunken white box.
QLabel* Value_Box(QWidget* parent, std::string_view name, TwipsRect r);

QString qtext(std::string_view text);

}  // namespace orvane::slip_controls
