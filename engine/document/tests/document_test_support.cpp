#include "engine/document/tests/document_test_support.h"

#include <gtest/gtest.h>

#include "engine/base/app_exception.h"

namespace fv::testing {

std::optional<std::uint32_t> AppExceptionOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CAppException& e) {
        return e.GetMessageId();
    }
    return std::nullopt;
}

std::string Hex(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

}  // namespace fv::testing
