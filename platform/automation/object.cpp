/*
 * The last release deletes the object, and release() returns the count left.
 */
#include "platform/automation/object.h"

namespace platform::automation {

Object::~Object() = default;

std::uint32_t Object::release() {
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
}

}  // namespace platform::automation
