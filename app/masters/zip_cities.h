#pragma once
// The cities of the postal dictionary, for the search of a city named in
// an address: every distinct prefecture and city of M_ZIP, longest city
// name first.
//
// Reading them takes a pass over the whole dictionary, so the list is kept
// between searches and read again only when the dictionary file changed
// (another file at the path, a write through any connection).

#include <optional>
#include <string>
#include <string_view>

namespace platform::db {
class Database;
}

namespace orvane {

struct Zip_City {
    std::string KEN;
    std::string SHI;
};

// The city with the longest name that occurs anywhere in `text`, among the
// cities of `prefecture` (all prefectures when it is empty). Among names of
// equal length the order is that of prefecture, then city. Nothing when no
// city occurs in the text. Database failures raise DbError.
std::optional<Zip_City> Zip_City_Find(platform::db::Database& zip_db, std::string_view text,
                                      std::string_view prefecture);

// Forgets the kept list (the next search reads it again).
void Zip_Cities_Forget();

}  // namespace orvane
