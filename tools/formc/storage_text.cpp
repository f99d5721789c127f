/*
 * Converts the entries of a form file's compound storage other than "Contents" to and from XML
 * elements. Writing walks a storage's children depth first and emits a Storage or Stream element
 * for each, with an escaped Name, a ClassId when the id is not all zero, and the stream bytes as
 * hex. Reading rebuilds a CompoundEntry tree from such elements. It refuses a missing or empty
 * Name, unknown attributes, a stream holding elements, and nesting deeper than kMaxDepth. Each
 * error is a FormError that names the line and the element where it arose.
 */
#include "tools/formc/storage_text.h"

#include <algorithm>
#include <cstdio>

#include "engine/model/files/form_file.h"
#include "tools/formc/form_vocabulary.h"
#include "tools/formc/value_text.h"

namespace formc {
namespace {

using platform::archive::CompoundEntry;

// Bounds the recursion of ReadStorageEntry, so that a source with storages nested too deep ends in
// a FormError.
constexpr int kMaxDepth = 64;

std::string Where(const XmlElement& e) { return "line " + std::to_string(e.line) + ": <" + e.name + ">: "; }

}  // namespace

// A backslash is doubled and a byte below 0x20 becomes \x with two uppercase hex digits. Every
// other byte passes unchanged, including bytes of 0x80 and above, so multi-byte UTF-8 names keep
// their bytes. For example, the byte 0x01 followed by Ole becomes the six characters \x01Ole.
std::string EscapeEntryName(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (c == '\\') {
            out += "\\\\";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

std::string UnescapeEntryName(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] == 'x') {
            out += ParseHex(text.substr(i + 2, 2));
            i += 3;
        } else {
            throw FormError("a lone \\ in the name \"" + std::string(text) + "\"");
        }
    }
    return out;
}

// An all-zero id gives an empty text, which WriteStorageEntries takes as the signal to leave the
// ClassId attribute out.
std::string ClassIdText(const CompoundEntry& storage) {
    const bool all_zero =
        std::all_of(storage.class_id.begin(), storage.class_id.end(), [](std::uint8_t b) { return b == 0; });
    return all_zero ? std::string()
                    : HexText(std::string_view(reinterpret_cast<const char*>(storage.class_id.data()), 16));
}

void SetClassId(CompoundEntry& storage, std::string_view text) {
    const std::string bytes = ParseHex(text);
    // Text of the wrong byte count is refused before anything is copied, so the entry keeps its
    // earlier id.
    if (bytes.size() != storage.class_id.size()) throw FormError("a ClassId has 16 bytes");
    std::copy(bytes.begin(), bytes.end(), storage.class_id.begin());
}

void WriteStorageEntries(XmlWriter& out, const CompoundEntry& storage, bool skip_contents) {
    for (const CompoundEntry& entry : storage.children) {
        // The check compares addresses, so only the very entry that find returns is skipped.
        // Nested calls pass false, so it applies only to the top-level storage.
        if (skip_contents && storage.find(fv::CFvDrawDoc::kContentsStream) == &entry) continue;
        out.StartElement(entry.is_storage ? "Storage" : "Stream");
        out.Attribute("Name", EscapeEntryName(entry.name));
        if (entry.is_storage) {
            if (const std::string id = ClassIdText(entry); !id.empty()) out.Attribute("ClassId", id);
            WriteStorageEntries(out, entry, false);
        } else if (!entry.data.empty()) {
            out.HexBlock(entry.data);
        }
        out.EndElement();
    }
}

CompoundEntry ReadStorageEntry(const XmlElement& element, int depth) {
    if (depth > kMaxDepth) throw FormError(Where(element) + "storages nested too deep");
    CompoundEntry entry;
    entry.is_storage = element.name == "Storage";
    // The try covers only this element's own checks. Errors from the children already carry their
    // own Where prefix, so the child loop stays outside the try to avoid prefixing a message
    // twice.
    try {
        const std::string* name = element.FindAttribute("Name");
        if (name == nullptr || name->empty()) throw FormError("a Name is needed");
        entry.name = UnescapeEntryName(*name);
        for (const auto& [attribute, value] : element.attributes) {
            if (attribute == "Name") continue;
            if (attribute == "ClassId" && entry.is_storage)
                SetClassId(entry, value);
            else
                throw FormError("unknown attribute " + attribute);
        }
        if (!entry.is_storage) {
            if (!element.children.empty()) throw FormError("a stream holds bytes, not elements");
            entry.data = ParseHex(element.text);
            return entry;
        }
    } catch (const FormError& e) {
        throw FormError(Where(element) + e.what());
    }
    // Only a storage gets here, because streams return early. Each child must be a Storage or a
    // Stream and is read one level deeper.
    for (const XmlElement& child : element.children) {
        if (child.name != "Storage" && child.name != "Stream")
            throw FormError(Where(child) + "neither a Storage nor a Stream");
        entry.children.push_back(ReadStorageEntry(child, depth + 1));
    }
    return entry;
}

}  // namespace formc
