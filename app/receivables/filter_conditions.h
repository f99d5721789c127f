#pragma once
// The conditions that a list screen's filters add to its statement: each in
// parentheses, joined with AND, every typed value a bound parameter.

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"

namespace orvane {

class Filter_Conditions {
public:
    void add(std::string condition);
    void add(std::string condition, platform::db::Value param);

    bool empty() const { return sql_.empty(); }
    // " WHERE (a) AND (b)", or "" when there is no condition.
    std::string where_clause() const;
    // " AND (a) AND (b)", or "" when there is no condition.
    std::string and_clause() const;
    const std::vector<platform::db::Value>& params() const { return params_; }

private:
    std::vector<std::string> sql_;
    std::vector<platform::db::Value> params_;
};

// A typed number filter as the whole number it stands for: "1,234" is 1234.
// Null, which equals nothing, when the text is not a whole number.
platform::db::Value Filter_Whole_Number(std::string_view text);

}  // namespace orvane
