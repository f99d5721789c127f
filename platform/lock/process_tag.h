#pragma once
// The tag a process writes into the name of a copy it makes under a passing
// name ("DATA.mdb.copying<tag>"), so that a later start can tell a copy a
// crash left behind from one still being written. A process id says nothing
// outside the machine and the process namespace that gave it, and the
// folders such copies lie in may be shared by other computers; so the tag
// carries, besides the id, this machine (a hash of its machine id), its
// boot (a hash of the boot id) and its process namespace:
// "<pid>-<machine>-<boot>-<namespace>".
//
// Copies are now held by their writers and judged by that hold
// (held_copy_tag). tagged_process judges copies left by versions that did
// not hold them: a copy of another computer or namespace, or one whose name
// carries no such tag, is never judged by a local process id.

#include <string>
#include <string_view>

namespace platform::lock {

// The tag of the calling process; its id alone when the machine has no
// machine id, which then no one judges.
std::string process_tag();

enum class Tagged_Process {
    Running,     // its process runs on this machine
    Ended,       // its process has ended in this machine's present boot
    Other_Boot,  // this machine's id with another boot: a process of before this machine last
                 // started, or one running now on a computer cloned from this one's disk (the
                 // same machine id); which, nothing here tells
    Unknown,     // another computer's or namespace's, or no tag of ours: not to be judged here
};

Tagged_Process tagged_process(std::string_view tag);

// The tag of a copy its writer holds (held_file.h) from the moment it is
// made until it is renamed over its target or removed: the process tag and
// "-held". Such a copy is judged by its hold alone, never by the process
// the tag names: a computer cloned from the same disk image carries the
// same machine id, and a process id, a boot or a namespace of another
// computer can look like one of this machine's. Copies without the suffix
// come from versions that did not hold their copies. No two processes
// share this tag, on one computer or on several (two computers cloned from
// one disk differ in their boot ids), so two writers never share a copy.
std::string held_copy_tag();
bool is_held_copy_tag(std::string_view tag);

}  // namespace platform::lock
