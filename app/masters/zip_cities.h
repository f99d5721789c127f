#pragma once
// The cities of the postal dictionary, for the search of a city named in
// an address: every distinct prefecture and city of M_ZIP, longest city
// name first.
//
// Reading them takes a pass over the whole dictionary, so the list is kept
// between searches and read again only when the dictionary file changed
// (another file at the path, a write through any connection).

#include <string>
#include <string_view>
#include <vector>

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
// equal length the order is that of prefecture, then city. The names are
// compared in half-width form on both sides (Zip_Match_Form), since the
// dictionary keeps them half-width and people type them full-width.
//
// Without a prefecture a name that cities of several prefectures bear
// (府中市 of 東京都 and of 広島県) gives all of them, in prefecture order,
// so that the caller offers their town areas instead of taking the first.
// Empty when no city occurs in the text. Database failures raise DbError.
std::vector<Zip_City> Zip_City_Find(platform::db::Database& zip_db, std::string_view text, std::string_view prefecture);

// A text in the one width form in which addresses and dictionary names are
// compared: half-width wherever a character has a half-width form.
std::string Zip_Match_Form(std::string_view text);

// Forgets the kept list (the next search reads it again).
void Zip_Cities_Forget();

}  // namespace orvane
