#pragma once
// The search by telephone number of a screen's address blocks (the slip
// screen's destination and orderer). While a block has no code, typing its
// phone number lists the destinations (or customers) whose phone parts
// begin with what is typed, in one candidate frame under the block; Up and
// Down choose a candidate and Enter (or a pick in the list) fills the block
// with it. Leaving a changed phone part takes the one entry whose number
// equals the typed one, when there is exactly one. Once the block has a
// code, its phone parts search nothing.
//
// The screen owns the candidate frame (Fr_TDCN) with its grid (vaSpread2)
// and data control (DATA2); this finds them by name, gives them their look
// and does the rest. Getting the focus in any field hides the frame: that
// is the screen's focus handling, made before the blocks are added here.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/database.h"

class QFrame;

namespace platform::forms {
class Grid;
class GridDataControl;
class Screen;
}  // namespace platform::forms

namespace orvane {

class Address_Block;
class In_Numeric;

// Which master a block's phone number searches.
enum class Tel_Master { Todoke, Tokuisaki };

struct Tel_Search_Block {
    Address_Block* block;
    Tel_Master master;
    // Where the candidate frame stands while it lists for this block (twips).
    int list_left;
    int list_top;
    // Fills the block from the shared record of its master (Todoke_Rec or
    // Tokuisaki_Rec) once a lookup found an entry.
    std::function<void()> fill;
};

class Tel_Search : public QObject {
    Q_OBJECT
public:
    explicit Tel_Search(platform::forms::Screen* screen);

    // The blocks, in the order of their kinds (1, 2, ...).
    void Add_Block(Tel_Search_Block block);

    // The candidate list of a kind from the block's phone parts, shown (or
    // hidden when it has no rows) with no candidate chosen.
    void Tel_List_Show(int kind);
    // A phone part's KeyDown: Up and Down choose, Enter takes the chosen
    // candidate; the key itself is left to the field.
    void Tel_Key_Down(int key_code, int shift);
    // Takes the entry of a row into the block of the active phone part.
    void Tel_Pick(int col, int row);

    // The kind of the block a phone part belongs to; 0 for none.
    int Tel_Block_Of(const QWidget* field) const;

private:
    const Tel_Search_Block& block(int kind) const { return blocks_.at(static_cast<std::size_t>(kind - 1)); }
    bool code_set(int kind) const;
    void show_rows(int kind, const std::string& sql, const std::vector<platform::db::Value>& params);
    void row_colour(int row, bool chosen);
    void got_focus(In_Numeric* part);
    void change(In_Numeric* part);
    void lost_focus(In_Numeric* part);
    // Loads the entry of `code` into the shared record; true when found.
    bool load(Tel_Master master, std::int64_t code) const;

    QFrame* frame_;
    platform::forms::Grid* grid_;
    platform::forms::GridDataControl* data_;
    std::vector<Tel_Search_Block> blocks_;
    // The kind the shown list was made for, and its chosen row (0: none).
    int kind_ = 0;
    int current_ = 0;
};

}  // namespace orvane
