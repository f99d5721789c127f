// The news fetch against a real FTP server on loopback, a closed port and
// a peer that never answers; and the reading of a downloaded text file.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "app/online/news_files.h"
#include "app/online/update_server.h"
#include "platform/text/cp932.h"
#include "testsupport/background_process.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;

// Each case pairs a file's contents with the text its box shows: items are split at commas and
// line breaks outside quotes, trimmed of spaces, unquoted and joined by CR LF, so "a," gives "a"
// then an empty item ("a\r\n") and an empty file gives empty text.
TEST(ReadDelimitedText, ItemsAreSplitUnquotedAndJoinedByLineBreaks) {
    struct Case {
        std::string file, box;
    };
    for (const Case& c : std::vector<Case>{
             {"\"A,B\"\r\n", "A,B"},  // one quoted item keeps its comma
             {"A\r\nB\r\n", "A\r\nB"},
             {"A,B\r\n", "A\r\nB"},
             {"  A  ,  B", "A\r\nB"},
             {"\"line 1\nline 2\"\n", "line 1\r\nline 2"},  // a quoted line break becomes CR LF
             {"\"x\" tail,y", "x\r\ny"},
             {"\"unclosed, to the end", "unclosed, to the end"},
             {"a,", "a\r\n"},
             {"", ""},
         })
        EXPECT_EQ(read_delimited_text(c.file), c.box) << c.file;
    // The bytes are CP932, as a downloaded file is, and the expected box text is the decoded
    // string.
    EXPECT_EQ(read_delimited_text(platform::text::to_cp932("重要なお知らせ,次の版")), "重要なお知らせ\r\n次の版");
}

class NewsFetch : public ::testing::Test {
protected:
    // `options` follow the peer's folder: a root folder to serve, or --silent for a peer that
    // never answers.
    void start(const std::vector<std::string>& options) {
        std::vector<std::string> args{dir.path().string()};
        args.insert(args.end(), options.begin(), options.end());
        peer.emplace(testsupport::python_command(fs::path(ORVANE_SOURCE_DIR) / "platform/net/tests/ftp_peer.py", args),
                     dir / "peer.log");
        // Waiting also ends if the peer quits, so a peer that failed to start is reported by the
        // next check with its log instead of hanging here.
        ASSERT_TRUE(testsupport::wait_for([&] { return fs::exists(dir / "port") || peer->ended(); }));
        ASSERT_TRUE(fs::exists(dir / "port")) << testsupport::read_file(dir / "peer.log");
        server.port = std::stol(testsupport::read_file(dir / "port"));
        // The update server is set globally, which is why TearDown puts back an empty
        // UpdateServer.
        set_update_server(server);
    }

    void SetUp() override {
        fs::create_directories(root / "News");
        fs::create_directories(temp);
        server.host = "127.0.0.1";
        server.update_user = "update";
        server.password = "secret";
    }
    void TearDown() override { set_update_server(UpdateServer{}); }

    // Leftovers of an earlier opening, which every fetch removes first.
    void leave_old_files() {
        std::ofstream(files.news) << "old";
        std::ofstream(files.notes) << "old";
    }

    // With ftp_proxy unset for the fixture's life, a proxy in the environment cannot come between
    // the fetch and the loopback peer.
    testsupport::ScopedEnv no_proxy{"ftp_proxy", std::nullopt};
    testsupport::TempDir dir{"online-news"};
    // These members depend on `dir` and on each other, so their declaration order is also their
    // initialisation order.
    fs::path root = dir / "root", temp = dir / "Temp";
    NewsFiles files = news_files(temp, 1, 0, 5);
    UpdateServer server;
    std::optional<testsupport::BackgroundProcess> peer;
};

TEST_F(NewsFetch, BothFilesArriveByteForByte) {
    const std::string news = platform::text::to_cp932("\"臨時休業のお知らせ\"\r\n");
    std::ofstream(root / "News" / "News.txt", std::ios::binary) << news;
    std::ofstream(root / "News" / "1_0_5.txt", std::ios::binary) << "notes\r\n";
    start({root.string()});
    leave_old_files();
    fetch_news_files(files, 1, 0, 5);
    // The notes file is named after the version numbers passed in: 1, 0, 5 give 1_0_5.txt.
    EXPECT_EQ(files.notes, temp / "1_0_5.txt");
    EXPECT_EQ(testsupport::read_file(files.news), news);
    EXPECT_EQ(testsupport::read_file(files.notes), "notes\r\n");
    // As the boxes show them.
    EXPECT_EQ(read_news_file(files.news), "臨時休業のお知らせ");
    EXPECT_EQ(read_news_file(files.notes), "notes");
}

TEST_F(NewsFetch, MissingNotesDoNotKeepTheNewsAway) {
    std::ofstream(root / "News" / "News.txt") << "n";
    start({root.string()});
    leave_old_files();
    fetch_news_files(files, 1, 0, 5);
    // A notes file that is absent reads as nullopt, not as empty text.
    EXPECT_FALSE(fs::exists(files.notes));
    EXPECT_EQ(read_news_file(files.notes), std::nullopt);
    EXPECT_EQ(testsupport::read_file(files.news), "n");
}

TEST_F(NewsFetch, AServerThatIsDownOrSilentLeavesNoFilesAndNoError) {
    // The one-second limit bounds the fetch against the silent peer; the old files placed before
    // it are gone afterwards, so the fetch removes them before it connects.
    start({"--silent"});
    leave_old_files();
    fetch_news_files(files, 1, 0, 5, std::chrono::milliseconds(1000));
    EXPECT_FALSE(fs::exists(files.news));
    EXPECT_FALSE(fs::exists(files.notes));

    // Resetting the optional ends the peer process.
    peer.reset();  // nothing listens on the port any more
    leave_old_files();
    fetch_news_files(files, 1, 0, 5, std::chrono::milliseconds(1000));
    EXPECT_FALSE(fs::exists(files.news));
    EXPECT_FALSE(fs::exists(files.notes));
}

}  // namespace
