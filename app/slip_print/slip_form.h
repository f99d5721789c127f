#pragma once
// The named objects of an opened report form, as the slip fills reach them:
// the form's objects collection, then the object by name, then one property
// by dispatch id. The object is looked up again for every write, so no
// object reference outlives the write.
//
// A name the form does not hold, or a value an object refuses, raises
// Print_Form_Error naming the form and the object, so that the print run
// can abandon its document with that message instead of ending the program.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/core/records/print_records.h"

namespace orvane {

// A form that cannot be opened, an object it lacks, a value it refuses.
class Print_Form_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// folAlignment of an object's text.
inline constexpr std::int32_t folAlignLeft = 0;
inline constexpr std::int32_t folAlignRight = 1;

class Slip_Form {
public:
    // `form` is the opened form (Report_Form), `file` its file name for the
    // messages.
    Slip_Form(Object_Ref form, std::string file);

    void Text(const std::string& name, const std::string& text) const;
    void Visible(const std::string& name, bool visible) const;
    void Alignment(const std::string& name, std::int32_t alignment) const;
    void Fill_Color(const std::string& name, std::uint32_t color) const;
    void Line_Color(const std::string& name, std::uint32_t color) const;
    void Text_Color(const std::string& name, std::uint32_t color) const;
    // A cell of a list object (column and row from 0).
    void List_Text(const std::string& name, std::int32_t column, std::int32_t row, const std::string& text) const;
    void Cell_Fill_Color(const std::string& name, std::int32_t column, std::int32_t row, std::uint32_t color) const;

    const Object_Ref& form() const { return form_; }
    const std::string& file() const { return file_; }

private:
    Object_Ref Item(const std::string& name) const;
    void Put(const std::string& name, std::int32_t dispid, const platform::automation::Variant& value) const;

    Object_Ref form_;
    Object_Ref objects_;
    std::string file_;
};

// Opens `file` of the form folder on Report_Draw into Report_Form; a form
// that cannot be opened raises Print_Form_Error.
Slip_Form Slip_Form_Open(const std::string& file);

// Closes Report_Form, ignoring whatever it raises (the clean-up of a run).
void Slip_Form_Close_Quietly();

}  // namespace orvane
