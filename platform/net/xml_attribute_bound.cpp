/*
 * Counts the attributes of each start tag, and the namespace declarations in force at once, over a
 * document's bytes fed in pieces of any size, refusing at the first count past its bound. The
 * first bytes are kept in head_ until Decide can tell the encoding. Decide then picks how later
 * bytes become characters: as plain bytes (with lead bytes of a double-byte code passed over), as
 * 2- or 4-byte units, or decoded to UTF-8 by an XmlDecoder. Every character then goes through
 * Step, a state machine over text, tags, comments, CDATA, instructions and the document type.
 * StartTag counts values as their quotes open, and EndElement takes a closed element's
 * declarations out of force again. Once a verdict other than kWithin is set it stays, and Feed
 * reads nothing more.
 */
#include "platform/net/xml_attribute_bound.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "platform/net/xml_decoder.h"
#include "platform/text/cp932.h"

namespace platform::net {
namespace {

// The XML declaration is looked for in this many bytes at most.
constexpr std::size_t kMostHead = 1024;
// The characters of an attribute's name kept: enough for "xmlns:".
constexpr std::size_t kNameKept = 6;

// Stands for every character at or above 0x80 and for each double-byte character: it matches none
// of the markup characters Step tests, so it moves the state only where any plain name or text
// character would.
constexpr char kOther = '\x80';  // a character that is no markup

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsQuote(char c) { return c == '"' || c == '\''; }

// Lead bytes of the codes in kDoubleByte; ScanBytes passes over the byte after one, whatever its
// value.
bool DoubleByteLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// An encoding name in capitals without its punctuation ("Shift_JIS" and
// "shift-jis" alike).
std::string Normalised(std::string_view name) {
    std::string out;
    for (const char c : name) {
        // A small letter is appended here in capitals and then fails the test below, so it is
        // added once; every other character is dropped. Example: "shift-jis" gives "SHIFTJIS".
        if (c >= 'a' && c <= 'z') out += static_cast<char>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

template <std::size_t N>
bool IsOneOf(const std::string& name, const std::array<std::string_view, N>& names) {
    // An exact match of an already normalised name.
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Encodings of one byte a character below 0x80, each such byte the ASCII
// character (the rest of the ISO 8859 and Windows families by prefix).
constexpr std::array<std::string_view, 12> kAsciiBased = {"UTF8",  "USASCII", "ASCII", "EUCJP", "EUCKR",  "EUCCN",
                                                          "EUCTW", "GB2312",  "KOI8R", "KOI8U", "TIS620", "CP874"};
// Double-byte codes: a lead byte and one more, which may lie below 0x80.
constexpr std::array<std::string_view, 8> kShiftJis = {"SHIFTJIS", "SJIS",  "MSKANJI",    "CSSHIFTJIS",
                                                       "XSJIS",    "CP932", "WINDOWS31J", "MS932"};
constexpr std::array<std::string_view, 8> kDoubleByte = {"BIG5",  "BIG5HKSCS", "CP950", "GBK",
                                                         "CP936", "GB18030",   "CP949", "UHC"};
// Accepted only when the head shows 2-byte units; the same names on single bytes are not in any
// list here, so they go to a decoder.
constexpr std::array<std::string_view, 7> kSixteenBit = {"UTF16",        "UTF16LE", "UTF16BE",  "UCS2",
                                                         "ISO10646UCS2", "UNICODE", "CSUNICODE"};
constexpr std::array<std::string_view, 7> kThirtyTwoBit = {"UCS4",  "UCS4LE",  "UCS4BE", "ISO10646UCS4",
                                                           "UTF32", "UTF32LE", "UTF32BE"};

bool IsCodePage(const std::string& name) {
    for (const std::string_view prefix : {"ISO8859", "ISOLATIN", "LATIN", "WINDOWS125", "CP125"})
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

// The value of the encoding pseudo-attribute of an XML declaration.
std::string DeclaredEncoding(std::string_view declaration) {
    // The first "encoding" in the text is taken; without one the result is empty, which Decide
    // takes as no encoding declared.
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    // Past the eight letters of "encoding"; the loop then skips any mix of blanks and "=".
    std::size_t i = at + 8;
    while (i < declaration.size() && (IsSpace(declaration[i]) || declaration[i] == '=')) ++i;
    if (i >= declaration.size() || !IsQuote(declaration[i])) return {};
    // The value runs to the next quote of the same kind; an unclosed value gives an empty name.
    const std::size_t end = declaration.find(declaration[i], i + 1);
    return end == std::string_view::npos ? std::string() : std::string(declaration.substr(i + 1, end - i - 1));
}

}  // namespace

XmlAttributeBound::XmlAttributeBound() = default;
XmlAttributeBound::~XmlAttributeBound() = default;

// A fresh bound, so depth and namespaces in force start at zero, and the head is never read: the
// text is scanned as bytes from its first character. refusal may be null and is written only on a
// refusal.
XmlAttributeBound::Verdict XmlAttributeBound::Entity(std::string_view replacement_text, std::string* refusal) {
    XmlAttributeBound bound;
    bound.mode_ = Mode::kBytes;  // UTF-8, as the parser hands it over
    bound.Scan(replacement_text);
    if (bound.verdict_ != Verdict::kWithin && refusal != nullptr) *refusal = "an entity's text: " + bound.Refusal();
    return bound.verdict_;
}

XmlAttributeBound::Verdict XmlAttributeBound::Feed(std::string_view bytes) {
    // A refused document reads no more bytes; the first verdict is returned each time.
    if (verdict_ != Verdict::kWithin) return verdict_;
    if (mode_ == Mode::kHead) {
        ReadHead(bytes);
    } else {
        Scan(bytes);
    }
    return verdict_;
}

std::string XmlAttributeBound::Refusal() const {
    switch (verdict_) {
    case Verdict::kTooManyAttributes:
        return "an element holds more than " + std::to_string(kMostAttributes) +
               " attributes and namespace declarations";
    case Verdict::kTooManyNamespaces:
        return "more than " + std::to_string(kMostNamespaces) + " namespace declarations are in force at once";
    case Verdict::kEncodingNotRead:
        // decoder_ is set only once ChooseDecoder found one, so this tells bytes that failed to
        // decode apart from an encoding that has no decoder.
        if (decoder_ != nullptr) return "its bytes are not of its encoding (" + encoding_ + ")";
        return "its encoding (" + encoding_ + ") is not one whose markup can be counted before it is parsed";
    default: return {};
    }
}

void XmlAttributeBound::Refuse(Verdict verdict) {
    // The first refusal wins; later ones leave it as it is.
    if (verdict_ == Verdict::kWithin) verdict_ = verdict;
}

// The first bytes are kept until they tell the encoding: the first four
// and, when they begin an XML declaration, the declaration to its end (a
// head full without one decides too). The rest is read once it is told.
void XmlAttributeBound::ReadHead(std::string_view bytes) {
    // The head holds at most kMostHead bytes. Once it is full Decide always chooses a mode or
    // refuses, so the bytes past room are scanned below and not lost.
    const std::size_t room = kMostHead - head_.size();
    head_.append(bytes.substr(0, room));
    // Fewer than four bytes cannot yet tell a byte order mark or the width of the first units.
    if (head_.size() < 4) return;
    Decide();
    if (mode_ != Mode::kHead && verdict_ == Verdict::kWithin && bytes.size() > room) Scan(bytes.substr(room));
}

void XmlAttributeBound::Decide() {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(head_[i]); };
    const auto starts = [&](std::initializer_list<unsigned char> bytes) {
        std::size_t i = 0;
        for (const unsigned char b : bytes)
            if (at(i++) != b) return false;
        return true;
    };
    std::size_t skip = 0;  // a byte order mark
    // "<" as the first 4-byte unit, most significant byte first; the next branch is the same unit
    // least significant first.
    if (starts({0, 0, 0, 0x3C})) {
        unit_width_ = 4, big_endian_ = true;
    } else if (starts({0x3C, 0, 0, 0})) {
        unit_width_ = 4;
    } else if (starts({0, 0, 0x3C, 0}) || starts({0, 0x3C, 0, 0})) {
        encoding_ = "UCS-4 in mixed byte order";
        return Refuse(Verdict::kEncodingNotRead);
    } else if (starts({0x4C, 0x6F, 0xA7, 0x94})) {
        // The parser reads the declaration in EBCDIC's common characters
        // and decodes the rest as it names.
        const std::optional<std::string> declared = EbcdicEncoding();
        // No ">" yet while the head has room: wait for more. A full head without one is refused
        // below.
        if (!declared && head_.size() < kMostHead) return;  // more to come
        encoding_ = declared && !declared->empty() ? *declared : "EBCDIC without a declared encoding";
        // EbcdicEncoding gives an empty name when the common code page cannot be read, so that
        // case is refused here too.
        if (!declared || declared->empty() || !ChooseDecoder(*declared)) return Refuse(Verdict::kEncodingNotRead);
        std::string head;
        head.swap(head_);
        // The whole head is scanned through the chosen decoder, declaration included.
        return Scan(head);
    } else if (starts({0, 0x3C, 0, 0x3F})) {
        unit_width_ = 2, big_endian_ = true;
    } else if (starts({0x3C, 0, 0x3F, 0})) {
        unit_width_ = 2;
    } else if (starts({0xEF, 0xBB, 0xBF})) {
        // A UTF-8 mark changes no width; only the declaration below skips it.
        skip = 3;
    } else if (starts({0xFE, 0xFF})) {
        unit_width_ = 2, big_endian_ = true, skip = 2;
    } else if (starts({0xFF, 0xFE})) {
        unit_width_ = 2, skip = 2;
    }
    // The declaration in characters, as far as the head holds it.
    std::string text;
    // Units after any mark become characters, with any value of 0x80 or more as kOther.
    for (std::size_t i = skip; i + unit_width_ <= head_.size(); i += unit_width_) text += CharOf(head_.data() + i);
    // Example: a head of "<?xm" is a prefix of "<?xml " and waits; "<r>x" is not and is decided
    // now with no declaration.
    if (text.size() < 6 && std::string_view("<?xml ").substr(0, text.size()) == text && head_.size() < kMostHead)
        return;  // perhaps a declaration: more to come
    if (text.size() >= 6 && text.compare(0, 5, "<?xml") == 0 && IsSpace(text[5])) {
        const std::size_t end = text.find("?>");
        if (end == std::string::npos) {
            // A declaration whose "?>" is still not in a full head is refused rather than kept
            // waiting.
            if (head_.size() < kMostHead) return;  // more to come
            encoding_ = "a declaration without end";
            return Refuse(Verdict::kEncodingNotRead);
        }
        encoding_ = DeclaredEncoding(std::string_view(text).substr(0, end));
    }
    const std::string name = Normalised(encoding_);
    // No declared encoding is taken as the default for the units found: UTF-8 on bytes, or
    // UTF-16/UCS-4 from the mark or first characters.
    bool read = name.empty();
    // On 2- or 4-byte units only names of that width pass, so UTF-16 declaring ISO-8859-1 is
    // refused.
    if (unit_width_ == 2) {
        read = read || IsOneOf(name, kSixteenBit);
    } else if (unit_width_ == 4) {
        read = read || IsOneOf(name, kThirtyTwoBit);
    } else if (IsOneOf(name, kShiftJis)) {
        lead_byte_ = platform::text::is_lead_byte, read = true;
    } else if (IsOneOf(name, kDoubleByte)) {
        lead_byte_ = DoubleByteLead, read = true;
    } else {
        read = read || IsOneOf(name, kAsciiBased) || IsCodePage(name);
    }
    // Only single-byte documents may fall back on a decoder; ChooseDecoder sets kDecoded itself.
    if (!read && (unit_width_ != 1 || !ChooseDecoder(encoding_))) return Refuse(Verdict::kEncodingNotRead);
    // Kept as it is when ChooseDecoder has already chosen kDecoded.
    if (mode_ == Mode::kHead) mode_ = unit_width_ == 1 ? Mode::kBytes : Mode::kUnits;
    std::string head;
    head.swap(head_);
    // The head is scanned from its first byte: a mark reaches Step as kOther in text, and the
    // declaration is read as an instruction.
    Scan(head);
}

bool XmlAttributeBound::ChooseDecoder(const std::string& name) {
    decoder_ = XmlDecoder::find(name);
    // With no decoder the mode stays kHead and decoder_ stays null.
    if (decoder_ == nullptr) return false;
    mode_ = Mode::kDecoded;
    return true;
}

// The encoding an EBCDIC document declares, read as the parser reads it:
// the head in the common EBCDIC code page up to the declaration's end.
std::optional<std::string> XmlAttributeBound::EbcdicEncoding() const {
    const std::unique_ptr<XmlDecoder> common = XmlDecoder::find("EBCDIC-US");
    std::string text;
    // An empty name rather than nullopt, so Decide refuses instead of waiting.
    if (common == nullptr || !common->decode(head_, text)) return std::string();
    // The first ">" is taken as the declaration's end; the "?" before it stays in the text and is
    // harmless to DeclaredEncoding.
    const std::size_t end = text.find('>');
    if (end == std::string::npos) return std::nullopt;
    return DeclaredEncoding(std::string_view(text).substr(0, end));
}

void XmlAttributeBound::Scan(std::string_view bytes) {
    switch (mode_) {
    case Mode::kUnits: return ScanUnits(bytes);
    case Mode::kDecoded: return ScanDecoded(bytes);
    // kBytes, and kHead as well, read each byte as one character.
    default: return ScanBytes(bytes);
    }
}

void XmlAttributeBound::ScanDecoded(std::string_view bytes) {
    decoded_.clear();
    // Each piece is decoded into UTF-8 on its own and scanned as plain bytes; a failed decode
    // refuses with decoder_ set.
    if (!decoder_->decode(bytes, decoded_)) return Refuse(Verdict::kEncodingNotRead);
    ScanBytes(decoded_);
}

void XmlAttributeBound::ScanUnits(std::string_view bytes) {
    const std::size_t width = static_cast<std::size_t>(unit_width_);
    std::size_t at = 0;
    // A unit begun at the end of the last piece.
    while (!unit_.empty() && at < bytes.size()) {
        unit_ += bytes[at++];
        if (unit_.size() < width) continue;
        StepUnit(unit_.data());
        unit_.clear();
    }
    // Stepping stops at the first refusal.
    for (; at + width <= bytes.size() && verdict_ == Verdict::kWithin; at += width) StepUnit(bytes.data() + at);
    // Any bytes short of a full unit are kept for the next piece.
    if (unit_.empty() && at < bytes.size()) unit_.assign(bytes.substr(at));
}

char XmlAttributeBound::CharOf(const char* unit) const {
    std::uint32_t value = 0;
    for (int k = 0; k < unit_width_; ++k)
        value |= std::uint32_t{static_cast<unsigned char>(unit[k])} << (8 * (big_endian_ ? unit_width_ - 1 - k : k));
    return value < 0x80 ? static_cast<char>(value) : kOther;
}

void XmlAttributeBound::StepUnit(const char* bytes) { Step(CharOf(bytes)); }

void XmlAttributeBound::ScanBytes(std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        // The byte at p lies in the run passed over, so a pending trail byte is taken as read.
        if (const char* next = NextToRead(p, end); next != p) {
            skip_next_ = false;
            p = next;
            if (p == end) return;
        }
        const unsigned char b = static_cast<unsigned char>(*p++);
        // The trail byte of a double-byte character never reaches Step, so a 0x5D after a
        // Shift_JIS lead cannot help end a CDATA section. skip_next_ carries over from one piece
        // to the next.
        if (skip_next_) {
            skip_next_ = false;
            continue;
        }
        if (lead_byte_ != nullptr && lead_byte_(b)) {
            skip_next_ = true;
            Step(kOther);
        } else {
            Step(b < 0x80 ? static_cast<char>(b) : kOther);
        }
        if (verdict_ != Verdict::kWithin) return;
    }
}

// Where the next byte that can change anything lies. Text and attribute
// values hold no markup up to the next "<" or closing quote, an end tag
// none up to its ">", a name none up to the next blank, "=", "/", ">" or
// quote (past the characters of an attribute's name that are kept). None
// of those is ever the second byte of a double-byte character, so what is
// passed over needs no reading.
const char* XmlAttributeBound::NextToRead(const char* p, const char* end) {
    const auto find = [&](char c) {
        const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
        return found != nullptr ? static_cast<const char*>(found) : end;
    };
    switch (state_) {
    // In text only "<" can change the state.
    case State::kText: return find('<');
    case State::kEndTag: return find('>');
    case State::kStartTag: {
        // Inside a value only its own closing quote matters.
        if (quote_ != 0) return find(quote_);
        // Attribute names are read one character at a time until kNameKept characters are kept, so
        // "xmlns:" can be recognised.
        if (!in_name_ && attribute_.size() < kNameKept) return p;
        const char* q = p;
        while (q < end && !IsSpace(*q) && !IsQuote(*q) && *q != '>' && *q != '/' && *q != '=') ++q;
        // last_ must hold the character before ">" to tell "/>", as StartTag would have set it.
        // Without this, in `a="1"/bcd>` last_ would still hold the "/".
        if (q != p) last_ = q[-1];
        return q;
    }
    default: return p;
    }
}

void XmlAttributeBound::Step(char c) {
    switch (state_) {
    case State::kText:
        if (c == '<') state_ = State::kOpen;
        break;
    case State::kOpen:
        if (c == '!') {
            state_ = State::kBang;
            word_.clear();
        } else if (c == '?') {
            // last_ is cleared so that "<?>" is not taken for the end "?>".
            state_ = State::kInstruction, after_ = State::kText, last_ = 0;
        } else if (c == '/') {
            state_ = State::kEndTag;
        } else {
            // Any other character begins a start tag: the counts are reset for this tag, while
            // namespaces_ stays, since declarations in force outlast their tag.
            state_ = State::kStartTag;
            in_name_ = true, attribute_.clear(), quote_ = 0, last_ = 0;
            // The first character is the element's name; in_name_ keeps it out of attribute_.
            attributes_ = declarations_ = 0;
            StartTag(c);
        }
        break;
    case State::kBang: {
        word_ += c;
        // word_ grows until it matches a keyword or is no longer a prefix of one; "<!" followed by
        // anything else is read as a declaration up to its ">", quotes honoured.
        if (word_ == "--") {
            state_ = State::kComment, after_ = State::kText, last_ = before_last_ = 0;
        } else if (word_ == "[CDATA[") {
            state_ = State::kCData, last_ = before_last_ = 0;
        } else if (word_ == "DOCTYPE") {
            state_ = State::kDoctype, quote_ = 0;
        } else if (std::string_view("--").substr(0, word_.size()) != word_ &&
                   std::string_view("[CDATA[").substr(0, word_.size()) != word_ &&
                   std::string_view("DOCTYPE").substr(0, word_.size()) != word_) {
            state_ = State::kDeclaration, after_ = State::kText, quote_ = 0;
        }
        break;
    }
    case State::kComment:
    case State::kCData: {
        const char edge = state_ == State::kComment ? '-' : ']';
        // A comment ends at "-->" and CDATA at "]]>". Example: in "]]]]>" the last two characters
        // before ">" are "]", so it ends. A comment returns to after_; CDATA only ever returns to
        // text.
        if (c == '>' && last_ == edge && before_last_ == edge) {
            state_ = state_ == State::kComment ? after_ : State::kText;
        } else {
            before_last_ = last_, last_ = c;
        }
        break;
    }
    case State::kInstruction:
        // "? >" does not end an instruction: last_ is then a blank.
        if (c == '>' && last_ == '?') state_ = after_;
        last_ = c;
        break;
    case State::kEndTag:
        if (c == '>') {
            // Closing the element takes its declarations out of force.
            EndElement();
            state_ = State::kText;
        }
        break;
    case State::kStartTag: StartTag(c); break;
    case State::kDoctype:
        // Quoted identifiers of the document type are passed over; "[" opens the internal subset.
        if (quote_ != 0) {
            if (c == quote_) quote_ = 0;
        } else if (IsQuote(c)) {
            quote_ = c;
        } else if (c == '[') {
            state_ = State::kSubset;
        } else if (c == '>') {
            state_ = State::kText;
        }
        break;
    case State::kSubset:
        if (c == '<') state_ = State::kSubsetOpen;
        // Only a "]" at the top level of the subset closes it; one inside a quoted literal is read
        // in kDeclaration.
        if (c == ']') state_ = State::kDoctype;
        break;
    case State::kSubsetOpen:
        if (c == '!') {
            state_ = State::kSubsetBang;
            word_.clear();
        } else if (c == '?') {
            state_ = State::kInstruction, after_ = State::kSubset, last_ = 0;
        } else {
            // "<" followed by anything but "!" or "?" in the subset is read as a declaration up to
            // its ">".
            state_ = State::kDeclaration, after_ = State::kSubset, quote_ = 0;
        }
        break;
    case State::kSubsetBang:
        word_ += c;
        if (word_ == "--") {
            state_ = State::kComment, after_ = State::kSubset, last_ = before_last_ = 0;
        } else if (word_ != "-") {
            state_ = State::kDeclaration, after_ = State::kSubset, quote_ = 0;
            if (IsQuote(c)) quote_ = c;
        }
        break;
    case State::kDeclaration:
        if (quote_ != 0) {
            if (c == quote_) quote_ = 0;
        } else if (IsQuote(c)) {
            quote_ = c;
        } else if (c == '>') {
            // ">" outside quotes ends the declaration, returning to the subset or to text.
            state_ = after_;
        }
        break;
    }
}

// A start tag: its name, then its attributes, each value counted as its
// quote opens; a name "xmlns" or "xmlns:..." declares a namespace.
void XmlAttributeBound::StartTag(char c) {
    if (quote_ != 0) {
        if (c == quote_) {
            quote_ = 0;
            // A closed value clears the kept name for the next attribute.
            attribute_.clear();
        }
        return;
    }
    if (IsQuote(c)) {
        quote_ = c;
        // Each attribute is counted as its value's quote opens, so the 257th value of a tag
        // refuses at once. A name of exactly "xmlns", or one beginning "xmlns:", also counts as a
        // declaration; "xmlnsa0" is kept as "xmlnsa" and is not one.
        if (++attributes_ > kMostAttributes) return Refuse(Verdict::kTooManyAttributes);
        if (attribute_ == "xmlns" || attribute_ == "xmlns:") {
            ++declarations_;
            if (++namespaces_ > kMostNamespaces) return Refuse(Verdict::kTooManyNamespaces);
        }
        return;
    }
    if (c == '>') {
        const bool empty_element = last_ == '/';
        // With "/>" the element's declarations leave force at once; otherwise they are recorded at
        // its depth until its end tag.
        if (empty_element) {
            namespaces_ -= declarations_;
        } else {
            ++depth_;
            if (declarations_ > 0) declaring_.emplace_back(depth_, declarations_);
        }
        state_ = State::kText;
        return;
    }
    if (IsSpace(c)) {
        // A blank ends the element's name; blanks between a name and its "=" leave the kept name
        // as it is.
        in_name_ = false;
        return;
    }
    // The last character that is not a blank, so "/ >" also ends an empty element.
    last_ = c;
    if (!in_name_ && c != '=' && c != '/' && attribute_.size() < kNameKept) attribute_ += c;
}

void XmlAttributeBound::EndElement() {
    // An end tag with no element open is ignored.
    if (depth_ == 0) return;
    // Only elements that declared something are on declaring_, so its top is matched against this
    // depth. Example: <e> with 40 declarations holding an empty <f/> pushes (1, 40), and </e>
    // brings namespaces_ back down by 40.
    if (!declaring_.empty() && declaring_.back().first == depth_) {
        namespaces_ -= declaring_.back().second;
        declaring_.pop_back();
    }
    --depth_;
}

}  // namespace platform::net
