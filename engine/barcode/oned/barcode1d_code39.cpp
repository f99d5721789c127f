// Code 39 and Code 39 full ASCII.

#include <array>
#include <string>

#include "engine/barcode/oned/barcode1d.h"
#include "engine/barcode/oned/barcode1d_encoders.h"

namespace fv::barcode1d {
namespace {

// Characters in the order of their check values 0-42, then the start/stop.
constexpr std::string_view kCode39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";

// Bar, space, bar ... bar of each character of kCode39Chars.
constexpr std::array<std::string_view, 44> kCode39Patterns = {
    "nnnwwnwnn", "wnnwnnnnw", "nnwwnnnnw", "wnwwnnnnn", "nnnwwnnnw",  // 0-4
    "wnnwwnnnn", "nnwwwnnnn", "nnnwnnwnw", "wnnwnnwnn", "nnwwnnwnn",  // 5-9
    "wnnnnwnnw", "nnwnnwnnw", "wnwnnwnnn", "nnnnwwnnw", "wnnnwwnnn",  // A-E
    "nnwnwwnnn", "nnnnnwwnw", "wnnnnwwnn", "nnwnnwwnn", "nnnnwwwnn",  // F-J
    "wnnnnnnww", "nnwnnnnww", "wnwnnnnwn", "nnnnwnnww", "wnnnwnnwn",  // K-O
    "nnwnwnnwn", "nnnnnnwww", "wnnnnnwwn", "nnwnnnwwn", "nnnnwnwwn",  // P-T
    "wwnnnnnnw", "nwwnnnnnw", "wwwnnnnnn", "nwnnwnnnw", "wwnnwnnnn",  // U-Y
    "nwwnwnnnn", "nwnnnnwnw", "wwnnnnwnn", "nwwnnnwnn", "nwnwnwnnn",  // Z - . space $
    "nwnwnnnwn", "nwnnnwnwn", "nnnwnwnwn", "nwnnwnwnn",               // / + % *
};

// The limit counts characters before the start/stop and any check character; for full ASCII it
// counts the expanded characters, so 60 lowercase letters (two characters each) are refused.
constexpr std::size_t kMaxCode39Data = 100;

// The full ASCII replacement of bytes 0-127.
constexpr std::array<std::string_view, 128> kFullAscii = {
    "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G", "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O", "$P", "$Q", "$R",
    "$S", "$T", "$U", "$V", "$W", "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E", " ",  "/A", "/B", "/C", "/D", "/E",
    "/F", "/G", "/H", "/I", "/J", "/K", "/L", "-",  ".",  "/O", "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
    "9",  "/Z", "%F", "%G", "%H", "%I", "%J", "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",
    "L",  "M",  "N",  "O",  "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "%K", "%L", "%M", "%N",
    "%O", "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G", "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O", "+P", "+Q",
    "+R", "+S", "+T", "+U", "+V", "+W", "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T",
};

// Validated data (no start/stop inside) to text and bars.
BarcodeResult EncodeValidated(std::string_view data, bool checkDigit, BarcodePattern& pattern) {
    // The text handed back includes the '*' start and stop characters, so it is printed with them.
    std::string text = "*";
    text += data;
    if (checkDigit) {
        // The check value is the sum of the characters' positions in kCode39Chars, modulo 43: "A1"
        // gives 10 + 1 = 11, the character 'B'.
        std::size_t sum = 0;
        for (const char c : data) sum += kCode39Chars.find(c);
        text += kCode39Chars[sum % 43];
    }
    text += '*';
    // Each character gives nine elements starting with a bar, then one gap, including after the
    // closing '*'.
    for (const char c : text) {
        AppendElements(pattern, kCode39Patterns[kCode39Chars.find(c)], true);
        AppendGap(pattern);
    }
    // Counts every drawn character: "A1" with a check character becomes "*A1B*", a length of 5.
    pattern.sizingLength = static_cast<std::int32_t>(text.size());
    pattern.text = std::move(text);
    return kBarcodeOk;
}

}  // namespace

// '*' is refused because it is the start/stop character. A bad character is reported before a bad
// length.
BarcodeResult EncodeCode39(std::string_view data, bool checkDigit, BarcodePattern& pattern) {
    for (const char c : data) {
        if (c == '*' || kCode39Chars.find(c) == std::string_view::npos) return BarcodeError::kBadCharacter;
    }
    if (data.size() > kMaxCode39Data) return BarcodeError::kBadLength;
    return EncodeValidated(data, checkDigit, pattern);
}

// Each byte below 128 becomes one or two Code 39 characters; 'a' becomes "+A". None of them is
// '*', so EncodeValidated finds every character.
BarcodeResult EncodeCode39FullAscii(std::string_view data, bool checkDigit, BarcodePattern& pattern) {
    std::string expanded;
    for (const char c : data) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 128) return BarcodeError::kBadCharacter;
        expanded += kFullAscii[byte];
    }
    // The length and the printed text are those of the expanded data, not the caller's bytes.
    if (expanded.size() > kMaxCode39Data) return BarcodeError::kBadLength;
    return EncodeValidated(expanded, checkDigit, pattern);
}

}  // namespace fv::barcode1d
