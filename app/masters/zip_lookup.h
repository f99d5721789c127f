#pragma once
// The postal-code lookups of every screen that holds a postal code and an
// address, over the postal dictionary Zip.mdb: the address of a postal
// code, the postal code of an address, and the postal-code browser. When a
// lookup finds several candidates, F_Zip_Popup lets the user choose one.
//
// Results come back as the function result and in Zip_Rec. A lookup that
// finds nothing, meets a database failure or more than Zip_Max_Candidates
// candidates returns `current`, so that a caller can write the result into
// its field without testing it. Postal codes and addresses reach the
// database only as bound parameters.

#include <string>

#include "app/core/values/value.h"

namespace orvane {

// The most candidates one lookup offers (the size of Zip_Rec's lists).
inline constexpr int Zip_Max_Candidates = 70;

// The address of a postal code typed as three digits, a hyphen and four
// digits (exactly 8 characters; anything else returns `current` with
// Zip_Rec.Office_Name empty and the rest of Zip_Rec untouched). Found in
// M_ZIP: the address (the user's choice among several). Otherwise found in
// M_JIGYOSHO: the large office's address, and its name in
// Zip_Rec.Office_Name.
std::string Zip_To_Addr(const Value& zip, const std::string& current);

// The postal code of an address typed as free text (line breaks ignored,
// at least 6 characters): the city with the longest name that the address
// contains (within the prefecture it names, if it names one; without one,
// every city of that name), then the town areas of that city whose
// city-and-town name the address contains, longest first (the user's
// choice among several). Names are compared in half-width form on both
// sides, so "袖ケ浦市" typed full-width finds the dictionary's "袖ｹ浦市".
// Shows the hourglass while it searches.
//
// In both lookups candidates of the same code and address are offered once.
std::string Addr_To_Zip(const Value& addr, const std::string& current);

// Clears Zip_Rec and shows the postal-code browser B_Zip_List modally.
// Afterwards Zip_Rec.Chosen is -1 when the user picked a town area, whose
// code and address are entry Zip_Rec.Count - 1 of the two lists.
void Zip_List_Open();

}  // namespace orvane
