#pragma once
// The relay send's request file, "hachu.xml" in the JFTD folder. It holds
// the shop's relay user id and password, so it exists only while a send
// uses it: the send makes it for the owner alone, holds it
// (platform::lock::HeldFile) and removes it when the post is over. One that
// a send cut off by a crash left behind is removed at the next start,
// unless a running program (another user's, on the same program folder)
// holds it.

#include <filesystem>

namespace orvane {

inline constexpr const char* Relay_Request_File_Name = "hachu.xml";

// Removes a request file in `jftd_folder` that no running program holds;
// true when one was removed. What is removed, kept or fails is logged.
bool Relay_Request_Leftover_Remove(const std::filesystem::path& jftd_folder);

}  // namespace orvane
