#pragma once
// The news and the notes of the running version that the settings screen
// shows: fetched from the update server when the screen opens, with every
// failure ignored (and logged), and read into a text box.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "app/online/delimited_text.h"

namespace orvane {

struct NewsFiles {
    std::filesystem::path notes;  // <temp>/<major>_<minor>_<revision>.txt
    std::filesystem::path news;   // <temp>/News.txt
};
NewsFiles news_files(const std::filesystem::path& temp_folder, int major, int minor, int revision);

// Deletes both files, then fetches them anew from the update server with
// the update account. Never fails, and the whole fetch (connect, both gets,
// goodbye) ends within about `limit`, so a silent or crawling server cannot
// hold the screen: a file that did not arrive stays absent.
void fetch_news_files(const NewsFiles& files, int major, int minor, int revision,
                      std::chrono::milliseconds limit = std::chrono::seconds(10));

// The text a box shows for a downloaded file; nothing when it is absent.
// A file that is there but cannot be read raises std::runtime_error.
std::optional<std::string> read_news_file(const std::filesystem::path& file);

}  // namespace orvane
