#include "app/online/listing_rules.h"

#include <cctype>
#include <tuple>

namespace orvane {
namespace {

auto key(const platform::clock::DateTime& t) { return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second); }

}  // namespace

std::string listing_name(const std::string& name) {
    std::string lowered = name;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

std::string listing_kind(const std::string& name) {
    const std::string lowered = listing_name(name);
    return lowered.size() <= 3 ? lowered : lowered.substr(lowered.size() - 3);
}

std::optional<platform::clock::DateTime> listing_date(const std::string& date_text,
                                                      const platform::clock::DateTime& now) {
    std::optional<platform::clock::DateTime> date = platform::clock::parse(date_text);
    if (date && is_newer(*date, now)) {
        date->year -= 1;
        if (date->month == 2 && date->day == 29) date->day = 28;
    }
    return date;
}

bool is_newer(const platform::clock::DateTime& entry, const platform::clock::DateTime& local) {
    return key(entry) > key(local);
}

}  // namespace orvane
