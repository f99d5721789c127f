// Any bytes as a folder listing of the update server, read both ways a
// server may answer (LIST and MLSD), and every entry judged as the version
// check and the live update judge it: its name, kind and date against the
// installed file. Nothing may throw or read out of bounds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/online/listing_rules.h"
#include "platform/clock/clock.h"
#include "platform/net/ftp.h"

namespace {

void judge(const std::vector<platform::net::FtpEntry>& entries, const platform::clock::DateTime& now) {
    for (const platform::net::FtpEntry& e : entries) {
        orvane::listing_name(e.name);
        orvane::listing_kind(e.name);
        if (const auto date = orvane::listing_date(e.date_text, now)) orvane::is_newer(*date, now);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fixed "now": a year-less line takes its year from it.
    static const platform::clock::DateTime now{2026, 3, 1, 10, 0, 0};
    static const bool fixed = (platform::clock::set_now(now), true);
    (void)fixed;
    const std::string text(reinterpret_cast<const char*>(data), size);
    judge(platform::net::parse_list(text), now);
    judge(platform::net::parse_mlsd(text), now);
    return 0;
}
