#include "app/billing/tests/store_fixture.h"

#include "app/core/system_records.h"
#include "platform/clock/clock.h"

namespace billing_test {

using namespace orvane;

void Store::SetUp() {
    Shop_Store::SetUp();
    platform::clock::set_now(platform::clock::DateTime{2009, 5, 10, 10, 0, 0});
    System_Rec = System_Record{};
    for (int i = 1; i <= 7; ++i) System_Rec.Logo[static_cast<std::size_t>(i)] = "店" + std::to_string(i);
}

}  // namespace billing_test
