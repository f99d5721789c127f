#pragma once
// Helpers of the document tests: records stored into and read from bytes,
// values set and recorded as the drawing control does, and the comparison
// of what pages change. (AppExceptionOf comes with the model's interchange
// test helpers.)

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/model/serial/archive_types.h"
#include "engine/model/tests/interchange_test_support.h"
#include "platform/archive/memory_file.h"

namespace fv::testing {

// The bytes `record.Serialize` stores.
template <class Record>
std::string Store(Record& record) {
    platform::archive::MemoryFile file;
    {
        CArchive ar(file, CArchive::Mode::store);
        record.Serialize(ar);
        ar.close();
    }
    return std::string(file.view());
}

// Reads the record from the bytes; answers the bytes the reader left.
template <class Record>
std::size_t Load(std::string_view bytes, Record& record) {
    platform::archive::MemoryFile file(bytes);
    CArchive ar(file, CArchive::Mode::load);
    record.Serialize(ar);
    return static_cast<std::size_t>(ar.remaining());
}

// Bytes given as numbers.
std::string Hex(std::initializer_list<int> values);

}  // namespace fv::testing

namespace fv {
class CDocumentPage;
class FvFedObject;
class FvField;
class FvLayer;
class FvList;
class FvObject;
class CPropertyMap;
}  // namespace fv

namespace fv::testing {

// Sets values on a live form as the drawing control's automation objects
// do, and records each change in the page: the form then shows what a page
// read back and applied must show.
class PageRecorder {
public:
    PageRecorder(FvFedObject& form, CDocumentPage& page) : form_(form), page_(page) {}

    void Object(FvObject& object, const CPropertyMap& changes);
    void Value(FvField& field, const std::string& text);
    void Cell(FvList& list, int column, int row, const std::string& text);
    void Layer(FvLayer& layer, const CPropertyMap& changes);
    void Form(const CPropertyMap& changes);
    void Printer(std::uint16_t code, std::int32_t value);
    // Moves to the end (top) or the front and records the move.
    void MoveObject(FvObject& object, bool to_end);
    void MoveLayer(FvLayer& layer, bool to_end);

private:
    FvFedObject& form_;
    CDocumentPage& page_;
    std::uint32_t sequence_ = 1;
};

// What pages change of a form is equal in the two forms: the form's name
// and orientation, the layers' order, names and print visibility, and per
// layer the objects' order, names, colours, texts, field values, list
// cells and the bytes of pictures.
void ExpectSamePageState(const FvFedObject& expected, const FvFedObject& actual, const std::string& where);

// Empties every field value of the form (data and text fields, list cells),
// as clearing the fields does before the first page.
void ClearFieldValues(FvFedObject& form);

}  // namespace fv::testing
