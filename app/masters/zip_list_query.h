#pragma once
// The queries of the postal-code browser over M_ZIP, with the prefecture,
// city and kana initial as bound parameters.

#include <string>

#include "app/core/screens/list_routines.h"

namespace orvane {

// The cities of a prefecture (column SHI), in the order of their reading.
List_Query Zip_City_List_Query(const std::string& prefecture);

// The town areas (ZIP, MACHI, ADDR) of a prefecture, narrowed to a city
// and to the first letter of the town area's reading unless these are
// empty; in the order of the city's reading, then the town area's.
// Whole-city rows (MACHI empty) are included.
List_Query Zip_Town_List_Query(const std::string& prefecture, const std::string& city, const std::string& initial);

}  // namespace orvane
