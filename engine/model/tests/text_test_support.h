#pragma once
// Helpers of the text, field and list tests: objects filled with distinct
// values, a form holding every text kind, single records stored and read
// back, and a member-by-member comparison of text objects.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/objects/fv_data.h"
#include "engine/model/objects/fv_list.h"
#include "engine/model/objects/fv_text.h"
#include "engine/model/objects/fv_text_field.h"

namespace fv::testing {

// Every stored member of the text gets a value of its own, derived from
// `variant`. With `legacy_only` the values are ones the legacy format keeps
// (no text effects, no shrinking, default pen caps, visible, no reserved
// bytes, vertical alignment top).
void FillText(FvText& text, int variant, bool legacy_only);

// A list of columns × rows cells laid out in a grid at (x, y), each cell a
// data field of its own width, mask and field number.
std::unique_ptr<FvList> MakeList(int columns, int rows, std::int32_t x, std::int32_t y, bool legacy_only);

// A form with fonts and one layer holding a fixed text, a data field, a
// text field and a list of 3 × 2 cells, with identifiers mapped.
std::unique_ptr<FvFedObject> MakeTextForm(bool legacy_only);

// The stored members of two text kinds are equal, with the field and list
// members of their classes (a list's cells position by position). Value is
// never stored: the loaded side's Values must be empty when `loaded`.
void ExpectSameText(const FvText& expected, const FvText& actual, const std::string& where, bool loaded);
// Every text object of the two forms, layer by layer.
void ExpectSameTexts(const FvFedObject& expected, const FvFedObject& actual, bool loaded);

// One object's tagged chunk, and reading it back into `object`.
std::string StoreChunk(FvObjectBase& object);
void LoadChunk(FvObjectBase& object, const std::string& bytes);

// The expected bytes of make_text_golden.py ("data" or "list").
std::string GoldenText(const std::string& kind);

}  // namespace fv::testing
