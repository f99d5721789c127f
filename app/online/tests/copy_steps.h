#pragma once
// What a test sees of a writer's copies under passing names (".<name>.new…",
// "<name>.copying…") while the writer stands still at its steps
// (testsupport's run_traced).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "testsupport/testsupport.h"

namespace online_test {

// The copies in `folders` (a folder that is gone has none).
inline std::vector<std::filesystem::path> copies_in(const std::vector<std::filesystem::path>& folders) {
    std::vector<std::filesystem::path> copies;
    for (const std::filesystem::path& folder : folders) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if ((name.starts_with(".") && name.find(".new") != std::string::npos) ||
                name.find(".copying") != std::string::npos)
                copies.push_back(it->path());
        }
    }
    return copies;
}

// Counted at each step: whether a copy stood, and if so whether the install
// mark of the program folder and the copy itself were held.
struct Copy_Steps {
    int with_copy = 0, unmarked = 0, unheld = 0;

    void look(const std::vector<std::filesystem::path>& folders, const std::filesystem::path& program_folder) {
        for (const std::filesystem::path& copy : copies_in(folders)) {
            ++with_copy;
            unmarked += !testsupport::flock_held(program_folder / ".install-lock");
            unheld += !testsupport::flock_held(copy);
        }
    }

    void expect_marked_and_held() const {
        EXPECT_GT(with_copy, 0) << "no step at which a copy stood";
        EXPECT_EQ(unmarked, 0) << "steps at which a copy stood without the folder's install mark";
        EXPECT_EQ(unheld, 0) << "steps at which nobody held the copy";
    }
};

}  // namespace online_test
