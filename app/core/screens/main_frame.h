#pragma once
// The frame of the program: the MDI window that holds the menu bar and the
// business screens. Its close command is taken away, so the program ends in
// order only through the menu bar's exit button and the shut-down.

#include "platform/forms/mdi_frame.h"

namespace orvane {

class Main_Frame : public platform::forms::MdiFrame {
    Q_OBJECT
public:
    Main_Frame();

    // The loaded frame, nullptr when there is none.
    static Main_Frame* Loaded();

    static constexpr int Width_Twips = 15350;
    static constexpr int Height_Twips = 11400;

protected:
    void Form_Load() override;
};

// The loaded frame, loaded and shown first when there is none.
Main_Frame& Main_Frame_Show();

}  // namespace orvane
