// Compiling: the source's elements become the form's parts, attribute by
// attribute; what a source leaves out takes the vocabulary's default.

#include "tools/formc/form_compiler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/model/files/model_classes.h"
#include "engine/model/form/fv_layer.h"
#include "platform/clock/clock.h"
#include "tools/formc/form_vocabulary.h"
#include "tools/formc/storage_text.h"
#include "tools/formc/vocabulary_parts.h"
#include "tools/formc/xml_document.h"

namespace formc {
namespace {

// Turns a parsed element tree into a form document. It records for each object whether the source
// gave SeqNo and DrawSeq, so NumberObjects can fill in the rest. numbering_ is never cleared, so
// CompileForm makes a fresh Compiler for each compile.
class Compiler {
public:
    Compiler(std::string source, fv::CTempFileList& work_files) : source_(std::move(source)), work_files_(work_files) {}

    std::unique_ptr<fv::CFvDrawDoc> Compile(const XmlElement& root) {
        if (root.name != RootKind().name) throw Error(root, "the root element must be <" + RootKind().name + ">");
        auto doc = std::make_unique<fv::CFvDrawDoc>();
        doc->OnNewDocument();
        auto form = std::make_unique<fv::FvFedObject>();
        // ClassId is let through as an extra attribute but not applied to the form. It goes into
        // the document's storage instead, with any error placed at the root element.
        ApplyAttributes(RootKind(), *form, root, {"ClassId"});
        if (const std::string* id = root.FindAttribute("ClassId"))
            Guard(root, [&] { SetClassId(doc->GetStorage(), *id); });
        CheckNoText(root);

        for (const XmlElement& child : root.children) {
            if (child.name == FormInfoKind().name) {
                // A second form information element is an error. With none, one is made below from
                // an empty element, so every attribute takes its default.
                if (form->FormInfo) throw Error(child, "the form information is given twice");
                form->SetFormInfo(Make<fv::FvFormInfo>(FormInfoKind(), child));
            } else if (child.name == FontKind().name) {
                form->AppendFont(Make<fv::FvFontDesc>(FontKind(), child));
            } else if (child.name == LayerKind().name) {
                ReadLayer(*form, child);
            } else if (child.name == "Storage" || child.name == "Stream") {
                // Raw storage entries are appended in source order, and the check after each one
                // rejects an entry that introduces the Contents stream.
                doc->GetStorage().children.push_back(ReadStorageEntry(child));
                if (doc->GetStorage().find(fv::CFvDrawDoc::kContentsStream) != nullptr)
                    throw Error(child, "\"Contents\" holds the form itself");
            } else {
                throw Error(child, "unknown element");
            }
        }
        if (!form->FormInfo) form->SetFormInfo(Make<fv::FvFormInfo>(FormInfoKind(), XmlElement{}));
        // The order matters: numbering needs the whole tree including list cells, and owners and
        // the object map are then built from the final numbers before the document takes the form.
        NumberObjects(*form);
        form->SetOwners();
        form->RebuildObjectMap(false);
        doc->SetRoot(std::move(form));
        return doc;
    }

private:
    // Messages read source:line: <name>: what, e.g. large.xml:12: <FvBox>: unknown attribute Foo.
    FormError Error(const XmlElement& e, const std::string& what) const {
        return FormError(source_ + ":" + std::to_string(e.line) + ": <" + e.name + ">: " + what);
    }

    // Rethrows a FormError from the action with the element's source and line in front; other
    // exception types pass through unchanged.
    template <class Action>
    void Guard(const XmlElement& e, Action&& action) const {
        try {
            action();
        } catch (const FormError& error) {
            throw Error(e, error.what());
        }
    }

    // Only whitespace may stand as text in an element that holds elements. The byte is cast to
    // unsigned char because isspace is undefined for negative values other than EOF.
    void CheckNoText(const XmlElement& e) const {
        if (std::any_of(e.text.begin(), e.text.end(),
                        [](char c) { return !std::isspace(static_cast<unsigned char>(c)); }))
            throw Error(e, "text where elements are expected");
    }

    // Every attribute of the kind, from the element or its default; an
    // attribute the kind does not know (and that is not in `extra`) is an
    // error. Answers the names the element gave.
    std::set<std::string> ApplyAttributes(const ElementKind& kind, fv::FvObjectBase& object, const XmlElement& e,
                                          const std::set<std::string>& extra = {}) const {
        std::set<std::string> given;
        for (const auto& [name, value] : e.attributes) {
            if (kind.FindAttribute(name) == nullptr && extra.count(name) == 0)
                throw Error(e, "unknown attribute " + name);
            // A name repeated in the parsed attribute list is refused rather than letting the last
            // one win.
            if (!given.insert(name).second) throw Error(e, "attribute " + name + " given twice");
        }
        for (const Attribute& attribute : kind.attributes) {
            const std::string* value = e.FindAttribute(attribute.name);
            // An auto-numbered attribute that was left out is not set from its marker default;
            // NumberObjects assigns it once every object is known.
            if (value == nullptr && attribute.default_text == kAutoNumber) continue;  // numbered later
            Guard(e, [&] {
                try {
                    // A failing setter's message gains the attribute name inside and the element's
                    // location outside, e.g. large.xml:5: <FvData>: attribute Width: followed by
                    // the setter's text.
                    attribute.set(object, value != nullptr ? *value : attribute.default_text);
                } catch (const FormError& error) {
                    throw FormError("attribute " + attribute.name + ": " + error.what());
                }
            });
        }
        return given;
    }

    void ApplyContents(const ElementKind& kind, fv::FvObjectBase& object, const XmlElement& e) {
        // Every child element must be a known content of this kind before any content is read.
        for (const XmlElement& child : e.children)
            if (kind.FindContent(child.name) == nullptr) throw Error(child, "unknown element inside <" + e.name + ">");
        // The context lets content readers build nested parts through ReadPart, so those are
        // checked and numbered too, and lets them store embedded bytes in work files.
        const ReadContext context{[this](const ElementKind& k, fv::FvObjectBase& part, const XmlElement& element,
                                         const std::vector<std::string>& place) { ReadPart(k, part, element, place); },
                                  [this](const std::string& bytes) { return MakeWorkFile(bytes); }};
        for (const ChildContent& content : kind.contents) {
            const std::vector<const XmlElement*> found = e.Children(content.element);
            // Each content reader gets all matching children at once. Its errors are placed at the
            // first of them, or at the parent when none was found.
            Guard(found.empty() ? e : *found.front(), [&] { content.read(object, found, context); });
        }
        // A kind with no contents may hold no text either.
        if (kind.contents.empty()) CheckNoText(e);
    }

    // Writes embedded picture bytes to a new file from the compile's temp file list and returns
    // its path for the part to refer to.
    std::string MakeWorkFile(const std::string& bytes) {
        std::string path;
        if (!work_files_.CreateTempFile(path)) throw FormError("no work file for an embedded picture");
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw FormError("the work file " + path + " cannot be written");
        return path;
    }

    // One part: its attributes and contents; a drawing object (or list cell)
    // also notes which numbers the source gave.
    void ReadPart(const ElementKind& kind, fv::FvObjectBase& part, const XmlElement& e,
                  const std::vector<std::string>& place = {}) {
        // place names the attributes the enclosing content supplies; they are passed as extra so
        // they are not refused as unknown.
        const std::set<std::string> given = ApplyAttributes(kind, part, e, {place.begin(), place.end()});
        ApplyContents(kind, part, e);
        // Only drawing objects are recorded, and the line kept here is the one a duplicate SeqNo
        // error reports.
        if (auto* object = dynamic_cast<fv::FvObject*>(&part))
            numbering_[object] = Numbering{given.count("SeqNo") > 0, given.count("DrawSeq") > 0, e.line};
    }

    template <class Part>
    std::unique_ptr<Part> Make(const ElementKind& kind, const XmlElement& e) {
        std::unique_ptr<fv::FvObjectBase> made = kind.make();
        ReadPart(kind, *made, e);
        // The static_cast relies on kind.make() having built a Part: objects get their kind from
        // FindObjectKind, and other parts from the matching kind function.
        return std::unique_ptr<Part>(static_cast<Part*>(made.release()));
    }

    void ReadLayer(fv::FvFedObject& form, const XmlElement& e) {
        auto layer = std::make_unique<fv::FvLayer>();
        ApplyAttributes(LayerKind(), *layer, e);
        CheckNoText(e);
        // The layer is appended before its objects are read, so the pointer given to list cells is
        // the layer's final address.
        fv::FvLayer* added = form.AppendLayer(std::move(layer));
        for (const XmlElement& child : e.children) {
            const ElementKind* kind = FindObjectKind(child.name);
            if (kind == nullptr) throw Error(child, "unknown drawing object");
            std::unique_ptr<fv::FvObject> object = Make<fv::FvObject>(*kind, child);
            fv::FvObject* appended = added->AppendObject(std::move(object));
            // Each list cell of the new object gets the same layer pointer.
            appended->ForEachListCell([added](fv::FvObject& cell) { cell.Layer = added; });
        }
    }

    // What a source left out is numbered as AutomaticNumbers says. Two
    // objects with one identifier are an error: the form's identifier map
    // would renumber one of them when the form is read.
    void NumberObjects(fv::FvFedObject& form) const {
        // AutomaticNumbers gives the default numbers per object; at() throws if an object or cell
        // lacks an entry.
        const std::map<const fv::FvObject*, AutoNumbers> automatic = AutomaticNumbers(form);
        std::map<std::int32_t, int> lines;
        auto number = [&](fv::FvObject& object) {
            const auto found = numbering_.find(&object);
            // An object with no record counts as having neither number given, so both come from
            // AutomaticNumbers.
            const Numbering n = found != numbering_.end() ? found->second : Numbering{};
            const AutoNumbers a = automatic.at(&object);
            if (!n.seq_no_given) object.SeqNo = a.seq_no;
            if (!n.draw_seq_given) object.DrawSeq = a.draw_seq;
            const auto [at, inserted] = lines.emplace(object.SeqNo, n.line);
            if (!inserted)
                throw FormError(source_ + ":" + std::to_string(n.line) + ": SeqNo " + std::to_string(object.SeqNo) +
                                " is also the identifier of the object on line " + std::to_string(at->second));
        };
        // Top-level objects of every layer are numbered first and list cells after them, so in a
        // clash a top-level object is the one named as earlier.
        for (const auto& layer : form.Layers)
            for (const auto& object : layer->Objects) number(*object);
        for (const auto& layer : form.Layers)
            for (const auto& object : layer->Objects) object->ForEachListCell(number);
    }

    struct Numbering {
        bool seq_no_given = false;
        bool draw_seq_given = false;
        int line = 0;
    };

    std::string source_;
    fv::CTempFileList& work_files_;
    std::map<const fv::FvObject*, Numbering> numbering_;
};

// Reads the whole file in binary mode, so the bytes and line endings reach the parser unchanged.
std::string ReadSource(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FormError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "YYYY/MM/DD HH:MM:SS" as the form information writes its times.
std::optional<platform::clock::DateTime> ParseFormTime(const std::string& text) {
    platform::clock::DateTime t;
    char tail = 0;
    // Exactly six fields with nothing after them are accepted: any trailing character is read by
    // %c and makes the count 7. 2025/01/31 10:05:09 parses, but a five-digit year stops the match
    // at the first slash.
    if (std::sscanf(text.c_str(), "%4d/%2d/%2d %2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                    &tail) != 6)
        return std::nullopt;
    // The fields are rewritten as YYYY-MM-DD HH:MM:SS for platform::clock::parse. The string holds
    // 19 characters, and snprintf is given one more for its terminator.
    std::string iso(19, '\0');
    std::snprintf(iso.data(), iso.size() + 1, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return platform::clock::parse(iso);
}

// Fixes the clock at the form's stamp while the form is written.
class StampClock {
public:
    // UpdateTime wins over CreateTime; when neither parses, the fixed fallback keeps the written
    // bytes reproducible.
    explicit StampClock(const fv::FvFormInfo& info) {
        auto stamp = ParseFormTime(info.UpdateTime);
        if (!stamp) stamp = ParseFormTime(info.CreateTime);
        platform::clock::set_now(stamp.value_or(platform::clock::DateTime{2000, 1, 1, 0, 0, 0}));
    }
    // Clearing the fixed time in the destructor returns the clock to normal even when writing
    // throws.
    ~StampClock() { platform::clock::set_now(std::nullopt); }
    StampClock(const StampClock&) = delete;
    StampClock& operator=(const StampClock&) = delete;
};

}  // namespace

CompiledForm CompileForm(std::string_view xml, const std::string& source_name) {
    fv::RegisterModelClasses();
    const XmlElement root = ParseXml(xml, source_name);
    CompiledForm compiled;
    // The work list is made before compiling because the compiler writes embedded pictures into
    // it; it is then handed to the document for saving.
    compiled.work_files = std::make_unique<fv::CTempFileList>();
    compiled.doc = Compiler(source_name, *compiled.work_files).Compile(root);
    compiled.doc->SetTempFileList(compiled.work_files.get());
    return compiled;
}

void CompileFormFile(const std::string& source_path, const std::string& output_path, bool flat) {
    CompiledForm compiled = CompileForm(ReadSource(source_path), source_path);
    // The clock is fixed from the compiled form information before writing, and it is released
    // only when clock leaves scope, after the catch below.
    StampClock clock(*compiled.doc->GetRoot()->FormInfo);
    try {
        if (flat)
            compiled.doc->SaveFlatFile(output_path);
        else
            compiled.doc->OnSaveDocument(output_path);
    } catch (const std::exception& e) {
        // Any exception while saving becomes a FormError naming the output path.
        throw FormError(output_path + ": cannot be written: " + e.what());
    }
}

}  // namespace formc
