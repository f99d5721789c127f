#pragma once
// PictureError: why a picture file could not be read. The readers throw
// it; the engine turns it into its own errors ("Can't open the image file",
// "Can't read the image file") or into the placeholder picture.

#include <stdexcept>
#include <string>

namespace platform::picture {

enum class PictureFailure {
    kOpen,     // the file cannot be opened
    kRead,     // it ends early or cannot be read
    kFormat,   // its headers, sizes or data are not those of a sound picture
    kTooDear,  // painting it would cost more than it is allowed
};

class PictureError : public std::runtime_error {
public:
    PictureError(PictureFailure failure, const std::string& what) : std::runtime_error(what), failure_(failure) {}
    PictureFailure Failure() const { return failure_; }

private:
    PictureFailure failure_;
};

}  // namespace platform::picture
