#pragma once
// The hourglass pointer over the whole program around long work.
//
// It is a switch, as the screens use it, not a counter: switching it on twice
// and off once gives the normal pointer back, and a routine that switches it
// off on an early return cannot leave it stuck. HourglassScope suits nested
// work: it restores the state it found, also when the scope is left by an
// exception.

namespace platform::forms {

void set_hourglass(bool on);
bool hourglass_on();

class HourglassScope {
public:
    HourglassScope();
    ~HourglassScope();
    HourglassScope(const HourglassScope&) = delete;
    HourglassScope& operator=(const HourglassScope&) = delete;

private:
    bool was_on_;
};

}  // namespace platform::forms
