#pragma once
// The failure of an archive: a stream that ends early, an object record that
// names an unknown class or index, a schema that is not accepted.

#include <stdexcept>
#include <string>

namespace platform::archive {

class ArchiveException : public std::runtime_error {
public:
    enum class Cause {
        generic,      // malformed in another way (nesting too deep, class not serialisable)
        end_of_file,  // a read or a length beyond the end of the stream
        bad_index,    // an object or class index that was never recorded
        bad_class,    // an unknown class name, or not the class asked for
        bad_schema,   // a stored schema the class does not accept
    };

    ArchiveException(Cause cause, const std::string& file);
    Cause cause() const { return cause_; }

private:
    Cause cause_;
};

}  // namespace platform::archive
