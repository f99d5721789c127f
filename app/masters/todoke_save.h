#pragma once
// The writes of the delivery-destination master screen: a new destination,
// the correction of one, and its delete with the unlinking of its slips.
// Every text is stored trimmed, a blank one as the empty text. Each write
// is one transaction; database errors (DbError) go to the caller with
// nothing written.

#include <cstdint>
#include <string>

namespace orvane {

// The texts of one destination as typed on the screen.
struct Todoke_Entry {
    std::string TDNAME;
    std::string TDZIP;
    std::string TDADDR;
    std::string TDTEL1;
    std::string TDTEL2;
    std::string TDTEL3;
    std::string TDBIKO;
};

// Adds a destination under `code`, or under the next code (the largest
// plus one, 1 in an empty master) when `code` is 0; returns its code. A
// code that exists is a DbError.
std::int64_t Todoke_Insert(std::int64_t code, const Todoke_Entry& entry);

// Writes the texts over destination `code` (the code itself stays); false,
// with nothing written, when the destination no longer exists.
bool Todoke_Update(std::int64_t code, const Todoke_Entry& entry);

// Deletes the destination and sets the destination code of its slips to 0
// in DATA.mdb and OldDATA.mdb, all or nothing. The slips keep their own
// copies of the destination's name, postal code, address and phone. Code 0
// (slips without a registered destination) deletes nothing.
void Todoke_Delete(std::int64_t code);

}  // namespace orvane
