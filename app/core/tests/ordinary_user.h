#pragma once
// While it lives, the calling thread obeys file permissions as an ordinary
// user does, even when the tests run as root: the capabilities that let
// root read and write past the permission bits are dropped from its
// effective set and given back at the end.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace program_fixture {

class Ordinary_User {
public:
    Ordinary_User() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            reduced[capability / 32].effective &= ~(1u << (capability % 32));
        }
        dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~Ordinary_User() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    Ordinary_User(const Ordinary_User&) = delete;
    Ordinary_User& operator=(const Ordinary_User&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool dropped_ = false;
};

}  // namespace program_fixture
