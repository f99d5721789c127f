/*
 * Lays a party's address and its name, with the honorific, over the two lines of their shrinking
 * fields, and checks both before anything prints. Party_Check builds the same lines that
 * Party_Lines_Of gives the printing code, so the text that is checked is the text that prints. The
 * address is tested before the name.
 */
#include "app/slip_print/party_lines.h"

#include "app/core/values/value_routines.h"

namespace orvane {

namespace {

Readable_Lines lines_of(const std::string& text, const Shrink_Field& field) {
    // Each of the two lines holds Party_Line_Width bytes, and the room left at Party_Line_Points
    // comes from the field's own size.
    return Readable_Print_Lines(text, 2, Party_Line_Width, Shrink_Field_Room(field, Party_Line_Points));
}

std::string told(const Slip_Record& slip, const Party_Columns& party, const char* noun, std::string_view sheet) {
    // The subject names the party, for example "お届け先の住所", and the noun is what the shop is asked
    // to shorten.
    return Slip_Too_Long_Text(slip, std::string(party.called) + "の" + noun, noun, sheet);
}

}  // namespace

std::string Party_Name_Text(const Value& name) { return Is_Blank(name) ? std::string() : Value_Text(name) + " 様"; }

Party_Lines Party_Lines_Of(const Slip_Record& slip, const Party_Columns& party, const Party_Fields& fields) {
    return {lines_of(Text_Of(slip, party.address), fields.address),
            lines_of(Party_Name_Text(slip[party.name]), fields.name)};
}

std::string Party_Check(const Slip_Record& slip, const Party_Columns& party, const Party_Fields& fields,
                        std::string_view sheet) {
    const Party_Lines lines = Party_Lines_Of(slip, party, fields);
    if (!lines.address.readable) return told(slip, party, "住所", sheet);
    if (!lines.name.readable) return told(slip, party, "氏名", sheet);
    return {};
}

}  // namespace orvane
