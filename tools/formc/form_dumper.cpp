// Dumping: every part of the form as its element, with the attributes that
// differ from their defaults, in the vocabulary's order.

#include <filesystem>

#include "engine/model/core/temp_file_list.h"
#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_layer.h"
#include "tools/formc/form_compiler.h"
#include "tools/formc/form_vocabulary.h"
#include "tools/formc/storage_text.h"
#include "tools/formc/vocabulary_parts.h"
#include "tools/formc/xml_document.h"

namespace formc {
namespace {

// Walks a form document and writes its text. numbers_ holds the numbers the compiler would assign
// on its own, so a SeqNo or DrawSeq equal to them is left out, and compiling the dump gives it
// back.
class Dumper {
public:
    explicit Dumper(std::vector<std::string>* warnings) : warnings_(warnings) {}

    std::string Dump(const fv::CFvDrawDoc& doc) {
        const fv::FvFedObject* form = doc.GetRoot();
        if (form == nullptr) throw FormError("the document holds no form");
        // Computed with the same AutomaticNumbers the compiler uses, so an omitted number comes
        // back identical.
        numbers_ = AutomaticNumbers(*form);
        out_.StartElement(RootKind().name);
        WriteAttributes(RootKind(), *form);
        // ClassId is taken from the storage rather than the form and is written only when it is
        // not empty.
        if (const std::string id = ClassIdText(doc.GetStorage()); !id.empty()) out_.Attribute("ClassId", id);
        if (form->FormInfo) WritePart(FormInfoKind(), *form->FormInfo, {});
        for (const auto& font : form->Fonts) WritePart(FontKind(), *font, {});
        for (const auto& layer : form->Layers) {
            out_.StartElement(LayerKind().name);
            WriteAttributes(LayerKind(), *layer);
            for (const auto& object : layer->Objects) WriteObject(*object);
            out_.EndElement();
        }
        WriteStorageEntries(out_, doc.GetStorage(), true);
        out_.EndElement();
        return out_.str();
    }

private:
    void WriteAttributes(const ElementKind& kind, const fv::FvObjectBase& part) {
        const auto* object = dynamic_cast<const fv::FvObject*>(&part);
        const auto numbered = object != nullptr ? numbers_.find(object) : numbers_.end();
        for (const Attribute& attribute : kind.attributes) {
            const std::string value = attribute.get(part);
            std::string default_text = attribute.default_text;
            // For an auto-numbered attribute the default is the computed number. For example, an
            // object whose automatic SeqNo is 12 and whose SeqNo is 12 gets no SeqNo attribute,
            // while a SeqNo of 15 would be written.
            if (default_text == kAutoNumber && numbered != numbers_.end())
                default_text =
                    IntegerText(attribute.name == "SeqNo" ? numbered->second.seq_no : numbered->second.draw_seq);
            if (value != default_text) out_.Attribute(attribute.name, value);
        }
    }

    void WritePart(const ElementKind& kind, const fv::FvObjectBase& part, const PlaceAttributes& place) {
        out_.StartElement(kind.name);
        // Attributes supplied by the enclosing content are written before the kind's own ones.
        for (const auto& [name, value] : place) out_.Attribute(name, value);
        WriteAttributes(kind, part);
        // Content writers write nested parts back through WritePart, so nested parts also omit
        // their default attributes.
        const WriteContext context{[this](const ElementKind& k, const fv::FvObjectBase& p, const PlaceAttributes& at) {
            WritePart(k, p, at);
        }};
        for (const ChildContent& content : kind.contents) content.write(part, out_, context);
        out_.EndElement();
    }

    void WriteObject(const fv::FvObject& object) {
        const std::string class_name = object.GetRuntimeClass().name;
        const ElementKind* kind = FindObjectKind(class_name);
        // An object class with no element kind is skipped with a warning rather than failing the
        // whole dump; with no warnings vector it is dropped without a note.
        if (kind == nullptr) {
            if (warnings_ != nullptr)
                warnings_->push_back(class_name + " \"" + object.Name + "\" left out: the text form has no " +
                                     class_name);
            return;
        }
        try {
            WritePart(*kind, object, {});
        } catch (const FormError& e) {
            // Errors from inside the object gain its class and name in front, so the message
            // points to the object that failed.
            throw FormError(class_name + " \"" + object.Name + "\": " + e.what());
        }
    }

    XmlWriter out_;
    std::vector<std::string>* warnings_;
    std::map<const fv::FvObject*, AutoNumbers> numbers_;
};

}  // namespace

std::string DumpForm(const fv::CFvDrawDoc& doc, std::vector<std::string>* warnings) {
    return Dumper(warnings).Dump(doc);
}

std::string DumpFormFile(const std::string& path, std::vector<std::string>* warnings) {
    fv::RegisterModelClasses();
    // Embedded pictures are read into temporary files, removed afterwards.
    fv::CTempFileList temp_files;
    fv::CFvDrawDoc doc;
    doc.SetTempFileList(&temp_files);
    // A missing path or a directory is refused before opening, and an open that succeeds without a
    // form is refused too.
    if (!std::filesystem::is_regular_file(path) || !doc.OnOpenDocument(path, path) || doc.GetRoot() == nullptr)
        throw FormError(path + ": not a readable form file");
    std::string text = DumpForm(doc, warnings);
    // The temporary files are removed once the text has been made.
    temp_files.DeleteAll();
    return text;
}

}  // namespace formc
