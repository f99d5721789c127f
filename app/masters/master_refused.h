#pragma once
// A write of a customer or destination that was refused before anything
// was written: the row is no longer as the screen showed it (another
// terminal changed or deleted it), a new code typed on the screen was
// taken by another terminal meanwhile, or a code the row names left its
// master. Its text is the shop's message.

#include <stdexcept>
#include <string>
#include <utility>

namespace orvane {

class Master_Refused : public std::runtime_error {
public:
    explicit Master_Refused(const std::string& message, std::string field = {})
        : std::runtime_error(message), field_(std::move(field)) {}

    // The screen's field that holds what was refused, to be put right there;
    // "" when the refusal is about the row as a whole.
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

// A typed code that another registration took meanwhile.
inline constexpr const char* Code_Taken_Message = "コードが重複しています。";

}  // namespace orvane
