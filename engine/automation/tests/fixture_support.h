#pragma once
// Helpers of the automation tests: the fixture form compiled from
// tests/forms/Fixture.xml, its objects by name, and the automation error a
// call raised.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/model/files/form_file.h"
#include "engine/model/form/fv_fed_object.h"

namespace fv::testing {

std::string FixtureFormPath();
// A second form with circles, arcs, polygons and a Code 39 barcode.
std::string ShapesFormPath();
// A form for the CSV join: fields numbered 0 to 6 (data, text, a 3 × 2 list,
// picture, JAN-13 barcode, PDF417, QR) in another order than in its layer.
std::string CsvJoinFormPath();
// A form whose 2 × 2 list 明細 lacks its cell at column 1, row 1.
std::string ListGapFormPath();
// The fixture read as the drawing control reads a form.
std::unique_ptr<CFvDrawDoc> LoadFixture();

FvObject* FindObject(const FvFedObject& form, const std::string& name);
template <class T>
T& ObjectNamed(const FvFedObject& form, const std::string& name) {
    FvObject* object = FindObject(form, name);
    if (object == nullptr) throw std::runtime_error("no object " + name);
    return dynamic_cast<T&>(*object);
}

// What a call raised: the result code, the description and the message id
// of the control's string table with that text (scode 0 when it raised
// nothing). Two ids share a text ("(AdjustType)"): the lower is given.
struct RaisedError {
    std::uint32_t scode = 0;
    std::uint32_t message = 0;
    std::string description;
};
RaisedError ErrorOf(const std::function<void()>& call);

}  // namespace fv::testing
