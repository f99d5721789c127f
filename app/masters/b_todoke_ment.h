#pragma once
// The delivery-destination master screen: registers a new destination
// (Todoke_Rec.Edit_Mode 0; the code typed, or the next free one), or
// corrects or deletes destination Todoke_Rec.TDCD (Edit_Mode 1). The postal
// code and address are looked up from each other, or picked in the
// postal-code browser.
//
// The opener clears Todoke_Rec, sets the mode (and code) and shows the
// screen modally. A save leaves Found -1 (and, when registering, the new
// code in TDCD); a delete leaves Found -1 and TDCD 0; B4 leaves Found 0.
// A database failure is reported on the screen, which stays open; so is a
// destination another terminal changed or deleted since the screen showed
// it, and a typed new code another terminal registered meanwhile. A
// destination deleted before the correction opens is told and not opened;
// that leaves Found -1 and TDCD 0 as a delete does, so the list shows it
// gone.

#include <cstdint>

#include "app/core/data/shown_rows.h"
#include "platform/forms/screen.h"

class QLabel;

namespace platform::forms {
class PictureButton;
}

namespace orvane {

class Address_Block;
class In_Numeric;
class InText;
class InText_Multi;
struct Todoke_Entry;

class B_Todoke_Ment : public platform::forms::Screen {
    Q_OBJECT
public:
    B_Todoke_Ment();

protected:
    void Form_Load() override;

private:
    void build_fields();
    void build_buttons();
    void connect_events();
    void load_destination();
    Todoke_Entry entry() const;

    void B1_Click();
    void B2_Click();

    // A message beside B1; the focus then goes to `field` when one is named.
    void tell(const char* message, QWidget* field = nullptr);
    // The code typed for a new destination; 0 for none (blank, 0 or less).
    std::int64_t typed_code() const;

    In_Numeric* In_TDCD = nullptr;
    QLabel* L_Tdcd = nullptr;
    InText_Multi* In_TDNAME = nullptr;
    InText* In_TDZIP = nullptr;
    platform::forms::PictureButton* TZsrc = nullptr;
    InText_Multi* In_TDADDR = nullptr;
    In_Numeric* In_TDTEL1 = nullptr;
    In_Numeric* In_TDTEL2 = nullptr;
    In_Numeric* In_TDTEL3 = nullptr;
    InText_Multi* In_TDBIKO = nullptr;
    platform::forms::PictureButton* B1 = nullptr;
    platform::forms::PictureButton* B2 = nullptr;
    platform::forms::PictureButton* B4 = nullptr;
    // Code, name, postal code, address and phone, with the postal lookups.
    Address_Block* address_ = nullptr;
    // The destination as the screen read it: what a correction and a
    // delete hold it to.
    Shown_Rows shown_;
};

// Shows B_Todoke_Ment modally for Todoke_Rec.
void B_Todoke_Ment_Show();

}  // namespace orvane
