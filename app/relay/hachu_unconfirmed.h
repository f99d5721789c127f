#pragma once
// The slips whose send has no known outcome: they went out in a request
// that the site answered "OK" without naming them, so the site may have
// taken them. Their slips still look unsent (SSDATE is Null), so the list
// is kept beside the reply copy, as hachu-unconfirmed.txt in the JFTD
// folder (one slip number a line), until a later answer names them; a send
// never repeats one of them without asking first.

#include <cstdint>
#include <filesystem>
#include <set>

namespace orvane {

// The slips listed in `folder`; none when there is no list. Lines that
// are no slip number are passed over (and logged).
std::set<std::int64_t> Hachu_Unconfirmed_Read(const std::filesystem::path& folder);

// Replaces the list in `folder` (an empty set removes the file). The file
// is written beside its name and renamed, so it is whole or absent. A
// failure is logged and returns false.
bool Hachu_Unconfirmed_Write(const std::filesystem::path& folder, const std::set<std::int64_t>& slips);

}  // namespace orvane
