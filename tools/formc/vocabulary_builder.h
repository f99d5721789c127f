#pragma once
// Building the element kinds of the vocabulary from member pointers: each
// call adds one attribute (or child content) bound to a member of the
// class C or of one of its bases.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/model/core/byte_buffer.h"
#include "engine/model/serial/string_list.h"
#include "tools/formc/form_vocabulary.h"
#include "tools/formc/value_text.h"
#include "tools/formc/xml_document.h"

namespace formc {

// Writes bytes as the content of `element` (nothing for no bytes).
void WriteBytes(XmlWriter& out, const char* element, std::string_view bytes);
// The bytes of at most one such element (none: no bytes).
std::string ReadBytes(const std::vector<const XmlElement*>& found);

template <class C>
class KindBuilder {
public:
    explicit KindBuilder(std::string name) {
        kind_.name = std::move(name);
        kind_.make = [] { return std::make_unique<C>(); };
    }

    // An integer member of any width (bool-like DWORDs included).
    template <class B, class M>
    KindBuilder& Int(const char* name, M B::*member, std::type_identity_t<M> default_value) {
        static_assert(std::is_integral_v<M>);
        return Add(
            name, IntegerText(default_value), [member](const C& o) { return IntegerText(o.*member); },
            [member](C& o, std::string_view text) {
                o.*member =
                    static_cast<M>(ParseInteger(text, std::numeric_limits<M>::min(), std::numeric_limits<M>::max()));
            });
    }

    // A 32-bit colour 0x00BBGGRR (printed in hexadecimal).
    template <class B, class M>
    KindBuilder& Color(const char* name, M B::*member, std::type_identity_t<M> default_value) {
        static_assert(sizeof(M) == 4);
        return Add(
            name, ColorText(static_cast<std::uint32_t>(default_value)),
            [member](const C& o) { return ColorText(static_cast<std::uint32_t>(o.*member)); },
            [member](C& o, std::string_view text) {
                o.*member = static_cast<M>(static_cast<std::uint32_t>(ParseInteger(text, INT32_MIN, UINT32_MAX)));
            });
    }

    // A text member (UTF-8; stored in code page 932).
    template <class B>
    KindBuilder& Text(const char* name, std::string B::*member, const char* default_value = "") {
        return Add(
            name, default_value, [member](const C& o) { return o.*member; },
            [member](C& o, std::string_view text) {
                CheckStorableText(text);
                o.*member = std::string(text);
            });
    }

    // One bit of a flag word, as 0 or 1.
    template <class B, class M>
    KindBuilder& Bit(const char* name, M B::*member, std::type_identity_t<M> bit, bool default_value) {
        return Add(
            name, default_value ? "1" : "0", [member, bit](const C& o) { return (o.*member & bit) != 0 ? "1" : "0"; },
            [member, bit](C& o, std::string_view text) {
                const bool on = ParseInteger(text, 0, 1) != 0;
                o.*member = static_cast<M>(on ? o.*member | bit : o.*member & ~bit);
            });
    }

    // A fixed block of bytes, in hexadecimal.
    template <class B, std::size_t N>
    KindBuilder& Block(const char* name, std::array<std::uint8_t, N> B::*member) {
        return Add(
            name, std::string(2 * N, '0'),
            [member](const C& o) {
                const auto& block = o.*member;
                return HexText(std::string_view(reinterpret_cast<const char*>(block.data()), N));
            },
            [member](C& o, std::string_view text) {
                const std::string bytes = ParseHex(text);
                if (bytes.size() != N) throw FormError("expected " + std::to_string(N) + " bytes");
                std::copy(bytes.begin(), bytes.end(), (o.*member).begin());
            });
    }

    // Any attribute given by its accessors.
    KindBuilder& Add(const char* name, std::string default_text, std::function<std::string(const C&)> get,
                     std::function<void(C&, std::string_view)> set) {
        kind_.attributes.push_back(Attribute{
            name, std::move(default_text), [get](const fv::FvObjectBase& o) { return get(static_cast<const C&>(o)); },
            [set](fv::FvObjectBase& o, std::string_view text) { set(static_cast<C&>(o), text); }});
        return *this;
    }

    // Bytes as the content of one child element: plain text when they read
    // back unchanged as text, else Encoding="hex".
    template <class B>
    KindBuilder& Bytes(const char* element, fv::CByteBuffer B::*member) {
        kind_.contents.push_back(ChildContent{
            element,
            [member, element](const fv::FvObjectBase& o, XmlWriter& out, const WriteContext&) {
                WriteBytes(out, element, (static_cast<const C&>(o).*member).View());
            },
            [member](fv::FvObjectBase& o, const std::vector<const XmlElement*>& found, const ReadContext&) {
                static_cast<C&>(o).*member = fv::CByteBuffer(ReadBytes(found));
            }});
        return *this;
    }

    // Bytes held in a std::string, as Bytes does.
    template <class B>
    KindBuilder& RawBytes(const char* element, std::string B::*member) {
        kind_.contents.push_back(
            ChildContent{element,
                         [member, element](const fv::FvObjectBase& o, XmlWriter& out, const WriteContext&) {
                             WriteBytes(out, element, static_cast<const C&>(o).*member);
                         },
                         [member](fv::FvObjectBase& o, const std::vector<const XmlElement*>& found,
                                  const ReadContext&) { static_cast<C&>(o).*member = ReadBytes(found); }});
        return *this;
    }

    // A list of texts as repeated child elements.
    template <class B>
    KindBuilder& TextList(const char* element, fv::CStringList B::*member) {
        kind_.contents.push_back(ChildContent{
            element,
            [member, element](const fv::FvObjectBase& o, XmlWriter& out, const WriteContext&) {
                for (const std::string& text : static_cast<const C&>(o).*member) {
                    out.StartElement(element);
                    out.Text(text);
                    out.EndElement();
                }
            },
            [member](fv::FvObjectBase& o, const std::vector<const XmlElement*>& found, const ReadContext&) {
                fv::CStringList list;
                for (const XmlElement* e : found) {
                    CheckStorableText(e->text);
                    list.push_back(e->text);
                }
                static_cast<C&>(o).*member = std::move(list);
            }});
        return *this;
    }

    KindBuilder& Content(ChildContent content) {
        kind_.contents.push_back(std::move(content));
        return *this;
    }

    ElementKind Build() { return std::move(kind_); }

private:
    ElementKind kind_;
};

}  // namespace formc
