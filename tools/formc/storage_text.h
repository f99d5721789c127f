#pragma once
// The storages and streams a form file holds besides "Contents" (the
// embedded data of OLE objects) in the text form:
//
//   <Storage Name="Embedding 1" ClassId="…32 hex digits…">
//     <Stream Name="\x01Ole">…hexadecimal bytes…</Stream>
//   </Storage>
//
// Names escape characters below 0x20 as \xNN and the backslash as \\.

#include <string>
#include <string_view>

#include "platform/archive/compound_file.h"
#include "tools/formc/xml_document.h"

namespace formc {

std::string EscapeEntryName(std::string_view name);
std::string UnescapeEntryName(std::string_view text);

// Writes the entries (a storage's children) as elements.
void WriteStorageEntries(XmlWriter& out, const platform::archive::CompoundEntry& storage, bool skip_contents);
// Reads a <Storage> or <Stream> element (FormError when malformed).
platform::archive::CompoundEntry ReadStorageEntry(const XmlElement& element, int depth = 0);

std::string ClassIdText(const platform::archive::CompoundEntry& storage);
void SetClassId(platform::archive::CompoundEntry& storage, std::string_view text);

}  // namespace formc
