#pragma once
// The text form of report forms: one XML element per part of a form, named
// after its engine class (FvFedObject, FvFormInfo, FvFontDesc, FvLayer,
// FvLine, FvQR …), with one attribute per stored member, named after the
// member. Values are decimal or 0x hexadecimal integers (colours are
// printed 0x00BBGGRR, as the engine holds them), UTF-8 texts (stored in
// code page 932), and child elements for what does not fit an attribute
// (data bytes, child lists, polygon points, OLE items).
//
// Every attribute has a default: a source may leave it out, and the dump
// leaves out what equals it. The defaults are fixed here rather than taken
// from a new object, so that a form compiles the same with or without the
// optional barcode modules, whose defaults a new QR or PDF417 object would
// otherwise take.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/serial/object_base.h"

namespace formc {

// A source that is not a valid form, or a form that the text form cannot
// carry; `what` says where and why.
class FormError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XmlWriter;
struct XmlElement;
struct ElementKind;

// Leading attributes of an element that belong to its place rather than to
// the part (a list cell's Column and Row).
using PlaceAttributes = std::vector<std::pair<std::string, std::string>>;

// What child content needs of the dumper and the compiler to write or read
// whole parts nested in it (the cells of a list).
struct WriteContext {
    std::function<void(const ElementKind&, const fv::FvObjectBase&, const PlaceAttributes&)> write_part;
};
struct ReadContext {
    // Applies the element's attributes and content to the part; `place`
    // names the attributes the caller reads itself.
    std::function<void(const ElementKind&, fv::FvObjectBase&, const XmlElement&, const std::vector<std::string>& place)>
        read_part;
    // A new work file holding the bytes (an embedded picture while the form
    // is in memory); its path.
    std::function<std::string(const std::string& bytes)> make_work_file;
};

// One attribute: its name, the text of its default, and how the member is
// read and written as text.
struct Attribute {
    std::string name;
    std::string default_text;
    std::function<std::string(const fv::FvObjectBase&)> get;
    // Raises FormError for text that is no valid value of the member.
    std::function<void(fv::FvObjectBase&, std::string_view)> set;
};

// Content carried by child elements of a fixed name (data bytes, lists).
struct ChildContent {
    std::string element;
    // Writes the content's elements (nothing when it is empty).
    std::function<void(const fv::FvObjectBase&, XmlWriter&, const WriteContext&)> write;
    // Reads every child element of this name, in order (none: the empty
    // content).
    std::function<void(fv::FvObjectBase&, const std::vector<const XmlElement*>&, const ReadContext&)> read;
};

// One element kind: a class of the form's parts.
struct ElementKind {
    std::string name;  // the class name, also the run-time class name
    std::function<std::unique_ptr<fv::FvObjectBase>()> make;
    std::vector<Attribute> attributes;
    std::vector<ChildContent> contents;

    const Attribute* FindAttribute(std::string_view attribute) const;
    const ChildContent* FindContent(std::string_view element) const;
};

// The numbers SeqNo and DrawSeq take when a source leaves them out: the
// objects in form order take 0, 1, 2 … and their places in their layers
// from 1; then the cells of lists, in form order, continue the SeqNo count
// and have DrawSeq 0.
struct AutoNumbers {
    std::int32_t seq_no = 0;
    std::int32_t draw_seq = 0;
};
std::map<const fv::FvObject*, AutoNumbers> AutomaticNumbers(const fv::FvFedObject& form);

// The kinds of the form's own parts and of every drawing object.
const ElementKind& RootKind();
const ElementKind& FormInfoKind();
const ElementKind& FontKind();
const ElementKind& LayerKind();
const std::vector<ElementKind>& ObjectKinds();
// The drawing-object kind of that element or run-time class name; null when
// there is none.
const ElementKind* FindObjectKind(std::string_view name);

}  // namespace formc
