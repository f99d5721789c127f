#pragma once
// One address block of a screen: a code, a name, a postal code with its
// search button, an address and a telephone number in three parts. The
// slip-entry screen has two (the delivery destination and the orderer),
// the customer registration and the destination master one each; every
// later screen with such a block uses this too.
//
// The block finds its controls on the screen by name and does what every
// block does with them:
// - a changed flag per field: set by the field's change, cleared when the
//   field gets the focus; leaving a field acts only while its flag is set
//   (so text written by code into a field that does not have the focus
//   starts no lookup when the user merely passes through it);
// - a postal code left changed and not blank fills the address with the
//   code's address (the user's choice among several); a large office's own
//   code also puts the office's name into the name field; the field that
//   takes the focus next gets its caret at the end, not a selection;
// - an address left changed fills the postal code with the address's code;
// - the search button opens the postal-code browser (disabled while it is
//   open); a pick fills the postal code and the address and leaves the
//   caret at the end of the address;
// - a code left changed runs the screen's lookup, On_Code_Left.
// A postal code or an address that finds nothing leaves the fields as they
// are. A failed step is written to the program's log and the next one runs;
// nothing is looked up while the screen is being closed.
//
// What differs between screens stays with the screen: what the code looks
// up and fills, and which lists a field hides on focus. A screen whose
// blocks search by telephone number adds them to a Tel_Search
// (tel_search.h), which reads the telephone parts and their flags here.

#include <QObject>
#include <array>
#include <functional>
#include <string>

#include "app/core/screens/changed_flags.h"

class QPushButton;

namespace platform::forms {
class BoxControl;
class Screen;
}  // namespace platform::forms

namespace orvane {

class In_Numeric;
class InText;

// The names of a block's controls on its screen; an empty name for a
// control the screen does not have.
struct Address_Block_Names {
    std::string code;
    std::string name;
    std::string zip;
    std::string addr;
    std::array<std::string, 3> tel;
    std::string zip_search;
};

// The designed names of the destination and the orderer blocks, which the
// slip screens and the destination master share.
Address_Block_Names Todoke_Block_Names();
Address_Block_Names Tokuisaki_Block_Names();

// What a screen chooses where the blocks differ.
struct Address_Block_Options {
    // The field that has the focus while the postal-code browser is open.
    // None: the browser opens without moving the focus; a pick that names
    // a large office puts its name into the name field, and a browser
    // closed without a pick leaves the focus in the postal code.
    enum class Browser_Focus { Zip, Address, None } browser_focus = Browser_Focus::Zip;
    // Whether the lookups get the current address or postal code (which
    // they give back when they find nothing) trimmed or as it stands.
    bool trim_current = false;
    // Whether a large office's name found for a postal code goes into the
    // name field.
    bool office_name = true;
    // Whether leaving a looked-up postal code moves the focus into the
    // address (caret at its end) rather than leaving it where it went.
    bool zip_moves_to_address = false;
    // Whether an address fills only a blank postal code, never replacing
    // one that is there.
    bool keep_zip = false;
};

// The texts of a block, as a fill writes them.
struct Address_Values {
    std::string code;
    std::string name;
    std::string zip;
    std::string addr;
    std::array<std::string, 3> tel;
};

// Tells, beside `near`, the characters of a record's texts that the forms
// print as stand-ins: its name, postal code, address and telephone parts,
// all of which print (a record stored before the boxes refused such
// characters, or received from elsewhere). Nothing for a record that
// prints as it is; the code is not looked at.
void Address_Stand_Ins_Tell(QWidget* near, const Address_Values& values);

class Address_Block : public QObject {
    Q_OBJECT
public:
    // Finds the named controls on `screen` and wires them.
    Address_Block(platform::forms::Screen* screen, const Address_Block_Names& names,
                  Address_Block_Options options = {});

    In_Numeric* Code() const { return code_; }
    // The name and the address are one-line or multi-line text fields.
    platform::forms::BoxControl* Name() const { return name_; }
    InText* Zip() const { return zip_; }
    platform::forms::BoxControl* Addr() const { return addr_; }
    In_Numeric* Tel(int part) const { return tel_.at(static_cast<std::size_t>(part)); }
    QPushButton* Zip_Search() const { return zip_search_; }
    // Whether `field` is one of the block's telephone parts.
    bool Is_Tel_Part(const QWidget* field) const;

    // Whether the field changed since it got the focus.
    bool Changed(const QWidget* field) const { return changed_.is_set(field); }

    // The screen's lookup of a changed code when the code field is left.
    std::function<void()> On_Code_Left;

    // Writes code, name, postal code, address and the telephone parts, in
    // this order.
    void Fill(const Address_Values& values);
    // Empties code, postal code, address, name and the telephone parts, in
    // this order.
    void Clear();
    // Makes this block a new, unregistered copy of `other`: the code is
    // emptied first, then postal code, address, name and telephone parts
    // take the other block's trimmed texts.
    void Copy_From(const Address_Block& other);

    // The leave handlers and the button, also for screens that call them
    // directly.
    void Zip_LostFocus();
    void Addr_LostFocus();
    void Zip_Search_Click();

private:
    template <class T>
    T* find(const std::string& name) const;
    void track(QWidget* field);
    bool closing() const;
    std::string current(const QWidget* field) const;

    platform::forms::Screen* screen_;
    Address_Block_Options options_;
    In_Numeric* code_ = nullptr;
    platform::forms::BoxControl* name_ = nullptr;
    InText* zip_ = nullptr;
    platform::forms::BoxControl* addr_ = nullptr;
    std::array<In_Numeric*, 3> tel_{};
    QPushButton* zip_search_ = nullptr;
    Changed_Flags changed_;
};

}  // namespace orvane
