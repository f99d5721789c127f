#pragma once
// A one-page XML document whose text field gets a text far longer than its
// box can show: `uses` references to an entity of `entity_length`
// characters "x", or the same text written out. The field, an inch square
// at (1, 1) inch, wraps its lines of 10-point characters at its edge.
// The tests and the benchmark of long texts open and print it.

#include <string>

namespace fv::testing {

inline std::string LongTextDocument(std::size_t entity_length, int uses, bool literal) {
    const std::string piece(entity_length, 'x');
    std::string text;
    for (int i = 0; i < uses; ++i) text += literal ? piece : "&long;";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE QuintavellgardDocument [<!ENTITY long \"" +
           (literal ? std::string() : piece) +
           "\">]>\n"
           "<QuintavellgardDocument><Page><Form No=\"1\"><QuintavellgardForm>"
           "<Information><FormSizeX>11905512</FormSizeX><FormSizeY>16837795</FormSizeY></Information>"
           "<Layers><Layer Name=\"本文\"><TextField Name=\"備考\">"
           "<StartX>1440000</StartX><StartY>1440000</StartY><Width>1440000</Width><Height>1440000</Height>"
           "<AutoLineFeed>TRUE</AutoLineFeed><DefaultPitch>TRUE</DefaultPitch>"
           "<Font Type=\"Hankaku\"><FontWidth>500</FontWidth><FontHeight>1000</FontHeight></Font>"
           "<Font Type=\"Zenkaku\"><FontWidth>1000</FontWidth><FontHeight>1000</FontHeight></Font>"
           "</TextField></Layer></Layers></QuintavellgardForm></Form>"
           "<UpdateObject Name=\"備考\"><Text>" +
           text + "</Text></UpdateObject></Page></QuintavellgardDocument>";
}

}  // namespace fv::testing
