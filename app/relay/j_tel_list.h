#pragma once
// The phone list of the relay order screen (vaSpread2): the destinations
// or customers whose phone numbers match what has been typed into a
// block's phone parts, shown at the side's fixed place. Up and Down move
// its marked row (light cyan); the screen's Enter takes the marked row's
// code. The list never takes the focus: the phone part being typed keeps
// it.

#include <QObject>
#include <optional>
#include <string>

#include "app/relay/j_tel_query.h"

class QWidget;

namespace platform::forms {
class Grid;
class GridDataControl;
}  // namespace platform::forms

namespace orvane::relay {

class J_Tel_List : public QObject {
    Q_OBJECT
public:
    // Makes the hidden list (vaSpread2) and its data control on `screen`.
    explicit J_Tel_List(QWidget* screen);

    platform::forms::Grid* Grid() const { return grid_; }

    // Runs the query of side `kind` over DATA.mdb: with rows the list is
    // shown at the side's place with no row marked, without rows it is
    // hidden. A query that cannot run hides the list (and is logged).
    void Show(int kind, const J_Tel_Query& query);
    void Hide();
    bool Visible() const;
    // The side the shown rows belong to (0 before any list).
    int Kind() const { return kind_; }

    int Row_Count() const;
    int Current_Row() const { return current_; }
    // Up or Down: the marked row moves, stopping at either end.
    void Move(bool down);
    // The code (column CD) of the marked row; nothing when no row is marked.
    std::optional<std::string> Current_Code() const;

    // Width and height of the list (twips).
    static constexpr int Width_Twips = 9000;
    static constexpr int Height_Twips = 2400;

private:
    void paint(int row, bool marked);

    platform::forms::Grid* grid_;
    platform::forms::GridDataControl* data_;
    int kind_ = 0;
    int current_ = 0;
};

}  // namespace orvane::relay
