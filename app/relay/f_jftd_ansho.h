#pragma once
// The matrix-card challenge F_JFTD_Ansho: a 5 x 5 grid of the relay
// network's random-number card (columns Ａ to Ｅ, rows あ to お) with one
// cell marked red at random, and a field for the number the user reads
// from that cell on the card. The program knows none of the card's
// numbers; the relay site checks the answer.
//
// The answer is handed back through Ansho_Ok, Ansho_Position and
// Ansho_Number. Every showing is a fresh dialog with a newly drawn cell.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/forms/screen.h"

class QLabel;

namespace platform::forms {
class PictureButton;
}

namespace orvane {

class In_Numeric;

// -1 when the user confirmed an answer, 0 otherwise (set 0 at every load).
extern std::int16_t Ansho_Ok;
// The marked cell: (row 1 to 5) x 10 + (column 1 to 5), 11 to 55.
extern std::int16_t Ansho_Position;
// The number typed (07 is 7).
extern std::int16_t Ansho_Number;

class F_JFTD_Ansho : public platform::forms::Screen {
    Q_OBJECT
public:
    static constexpr int Cells = 25;

    explicit F_JFTD_Ansho(QWidget* owner = nullptr);

    // The index of the marked cell: row x 5 + column, from 0.
    int Ansho_Cell() const { return cell_; }

    std::array<QLabel*, Cells> Matrix{};
    In_Numeric* iAnsho = nullptr;
    platform::forms::PictureButton* B1 = nullptr;

protected:
    void Form_Load() override;

private:
    void B1_Click();

    int cell_ = 0;
};

// Shows a fresh card modally and returns when it has closed.
void F_JFTD_Ansho_Show();

// The cell for a random number in [0, 1): r x 24 rounded to the nearest
// whole number, halves to the even one; so the corner cells 0 and 24 come
// up half as often as the others.
int Ansho_Cell_Draw(double r);

// The position code of a cell: 0 gives 11, 7 gives 23, 24 gives 55.
std::int16_t Ansho_Position_Of(int cell);

// The answer in the field as the number sent: a whole number 0 to 99
// ("07" is 7); nothing for a blank field or a text that is no such number
// (a lone "," or "-"), which keeps the dialog open.
std::optional<std::int16_t> Ansho_Number_Of(std::string_view text);

}  // namespace orvane
