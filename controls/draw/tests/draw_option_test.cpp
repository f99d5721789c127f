// Option jobs through the control's dispatch interface, with real plug-in
// libraries built by the tests (test_plugin.cpp) registered in a test
// registry: the pages and option values a plug-in receives, read back from
// the file it writes, and each refusal with its result or error.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "controls/draw/plugin_host.h"
#include "controls/draw/tests/draw_test_support.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"

namespace fv::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kPlain = 7;     // fvtest_plugin_plain
constexpr std::int32_t kUrls = 2;      // fvtest_plugin_urls: takes URLs itself
constexpr std::int32_t kRefusing = 8;  // fvtest_plugin_refusing: flags 3
constexpr std::int32_t kPartial = 9;   // fvtest_plugin_partial: no AbortJob
constexpr std::int32_t kMissing = 10;  // registered, but no such library

void RegisterPlugin(const std::string& name, std::int32_t option_id, const std::string& library) {
    platform::registry::set_dword(COutputPluginHost::kPluginKey, name, static_cast<std::uint32_t>(option_id));
    platform::registry::set_string(COutputPluginHost::kPluginPathKey, name, library);
}

std::string Library(const std::string& variant) {
    return std::string(FVTEST_PLUGIN_DIR) + "/libfvtest_plugin_" + variant + ".so";
}

class DrawOptionTest : public DrawControlTest {
protected:
    void SetUp() override {
        DrawControlTest::SetUp();
        host_->put("FormPath", pa::Variant(fs::path(FixtureFormPath()).parent_path().string()));
        host_->put("WorkPath", pa::Variant(dir_.path().string()));
        // A name of twenty bytes is no plug-in's, and the search goes on past it.
        RegisterPlugin("ABCDEFGHIJKLMNOPQRST", kPlain, Library("refusing"));
        RegisterPlugin("記録プラグイン", kPlain, Library("plain"));
        RegisterPlugin("URL", kUrls, Library("urls"));
        RegisterPlugin("Refusing", kRefusing, Library("refusing"));
        RegisterPlugin("Partial", kPartial, Library("partial"));
        RegisterPlugin("Missing", kMissing, (dir_.path() / "none.so").string());
    }
    std::vector<std::string> Lines(const fs::path& file) {
        std::vector<std::string> lines;
        std::istringstream in(testsupport::read_file(file));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The line the plug-in writes for a page on the current printer's paper
    // (its size as the printer object tells it, in 1/100 mm, turned into
    // form units of 1/1,440,000 inch here).
    std::string Page(int number, int new_page, int flags) {
        auto printer =
            host_->get("FvPrinters").to_dispatch()->get("Item", {pa::Variant(DefaultPrinter())}).to_dispatch();
        const auto form_units = [&](const char* name) {
            return std::to_string(static_cast<std::int64_t>(printer->get(name).to_i4() * 1440000.0 / 2540));
        };
        return "page new=" + std::to_string(new_page) + " kind=2 orientation=1 length=" + form_units("PaperLength") +
               " width=" + form_units("PaperWidth") + " scale=100 flags=" + std::to_string(flags) +
               " ext=0 form=自動化見本 number=" + std::to_string(number);
    }
    // The spooler's default printer (lpstat: "system default destination: NAME").
    static std::string DefaultPrinter() {
        const std::string out = testsupport::run({"lpstat", "-d"}).out;
        const std::size_t colon = out.find(": ");
        return colon == std::string::npos ? std::string()
                                          : out.substr(colon + 2, out.find_first_of("\r\n", colon) - colon - 2);
    }
};

TEST_F(DrawOptionTest, ThePluginReceivesExactlyThePagesPrintedAndItsSettings) {
    host_->put("Flags", pa::Variant(16));
    ASSERT_EQ(Result("StartOption", {pa::Variant(kPlain), pa::Variant("slips.rec")}), 0);
    EXPECT_EQ(host_->get("Output").to_i4(), folOutputOption);
    EXPECT_EQ(host_->get("Page").to_i4(), 1);
    const fs::path output = dir_.path() / "slips.rec";
    EXPECT_EQ(host_->get("DocumentFileName").to_string(), output.string());
    // One job at a time, and no document or second job beside it.
    EXPECT_EQ(Result("StartOption", {pa::Variant(kPlain), pa::Variant("other.rec")}), folErrAlreadyOpenOption);
    EXPECT_EQ(Result("StartDocument", {pa::Variant("x.cid"), pa::Variant("x")}), folErrAlreadyOpenOption);

    host_->put("OptionValue", {pa::Variant(1)}, pa::Variant("A4横"));
    EXPECT_EQ(host_->get("OptionValue", {pa::Variant(1)}).to_string(), "A4横");
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    for (int number = 1; number <= 3; ++number) {
        form->call("ClearAllFields");
        Object(*form, "伝票番号")->put("Text", pa::Variant(number));
        EXPECT_EQ(form->call("PrintOut").to_i4(), 0);
    }
    // A page drawn over the last one is for plug-ins of option id 1 only.
    EXPECT_EQ(form->call("OverlappedPrintOut", {pa::Variant(false)}).to_i4(), folErrNotSupported);
    EXPECT_EQ(host_->get("Page").to_i4(), 4);
    EXPECT_FALSE(fs::exists(output));  // written when the job ends
    EXPECT_EQ(Result("EndOption"), 0);
    EXPECT_EQ(host_->get("Output").to_i4(), folOutputNone);
    const std::vector<std::string> expected{"start flags=16 work=" + dir_.path().string(),
                                            "option 1=A4横",
                                            Page(1, 1, 16),
                                            Page(2, 1, 16),
                                            Page(3, 1, 16),
                                            "end"};
    EXPECT_EQ(Lines(output), expected);

    // No job any more.
    EXPECT_EQ(Result("EndOption"), folErrNotOpenOption);
    EXPECT_EQ(Result("AbortOption"), folErrNotOpenOption);
    EXPECT_TRUE(host_->get("OptionValue", {pa::Variant(1)}).is_empty());
    EXPECT_EQ(form->call("PrintOut").to_i4(), folErrOutputNone);
}

TEST_F(DrawOptionTest, ACsvJoinSendsOnePagePerLine) {
    host_->put("CsvDataPath", pa::Variant(dir_.path().string()));
    std::string csv;
    for (const char* line : {"101,午前中,ばら,かすみ草,赤,白,3,12,\"\",\"\",\"\",\"\"",
                             "102,午後,ゆり,\"\",黄,\"\",1,\"\",\"\",\"\",\"\",\"\"",
                             "103,夜間,菊,\"\",白,\"\",5,\"\",\"\",\"\",\"\",\"\""})
        csv += platform::text::to_cp932(line) + "\r\n";
    testsupport::write_file(dir_.path() / "orders.csv", csv);
    ASSERT_EQ(Result("StartOption", {pa::Variant(kPlain), pa::Variant("joined.rec")}), 0);
    auto form = Call("OpenForm", {pa::Variant("CsvJoin.FVF")}).to_dispatch();
    EXPECT_EQ(form->call("JoinCSVData", {pa::Variant("orders.csv"), pa::Variant(1), pa::Variant(0)}).to_i4(), 0);
    EXPECT_EQ(host_->get("Page").to_i4(), 4);
    EXPECT_EQ(Result("EndOption"), 0);
    const std::vector<std::string> lines = Lines(dir_.path() / "joined.rec");
    ASSERT_EQ(lines.size(), 5u);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_NE(lines[n].find("form=差込見本 number=" + std::to_string(100 + n)), std::string::npos) << lines[n];
        EXPECT_EQ(lines[n].rfind("page new=1 kind=2", 0), 0u) << lines[n];
    }
}

TEST_F(DrawOptionTest, PluginsThatCannotBeUsedAreRefused) {
    for (const std::int32_t id : {kRefusing, kPartial, kMissing, 99}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Result("StartOption", {pa::Variant(id), pa::Variant("x.rec")}), folErrOptionNotRegistered);
        EXPECT_EQ(host_->get("Output").to_i4(), folOutputNone);
    }
    EXPECT_FALSE(fs::exists(dir_.path() / "x.rec"));
}

TEST_F(DrawOptionTest, WithoutAFileNameTheOutputIsNamedFromThePluginsPrefixAndExtension) {
    ASSERT_EQ(Result("StartOption", {pa::Variant(kPlain), pa::Variant("")}), 0);
    const fs::path made = host_->get("DocumentFileName").to_string();
    EXPECT_EQ(made.parent_path(), dir_.path());
    EXPECT_EQ(made.filename().string().rfind("Plug", 0), 0u);
    EXPECT_EQ(made.extension(), ".rec");
    EXPECT_EQ(Result("EndOption"), 0);
    EXPECT_EQ(Lines(made).back(), "end");
}

TEST_F(DrawOptionTest, ThePluginsRefusalsReachTheHost) {
    // A job the plug-in does not start: its result, and pages find no job
    // until the option job is ended.
    EXPECT_EQ(Result("StartOption", {pa::Variant(kPlain), pa::Variant("refused.rec")}), 3);
    EXPECT_EQ(host_->get("Output").to_i4(), folOutputOption);
    EXPECT_EQ(Result("StartOption", {pa::Variant(kPlain), pa::Variant("again.rec")}), folErrAlreadyOpenOption);
    auto form = Call("OpenForm", {pa::Variant("Fixture.FVF")}).to_dispatch();
    EXPECT_EQ(form->call("PrintOut").to_i4(), COutputPluginHost::kNoJob);
    EXPECT_EQ(Result("EndOption"), folErrNotOpenOption);

    ASSERT_EQ(Result("StartOption", {pa::Variant(kPlain), pa::Variant("refusals.rec")}), 0);
    // A refused page is not counted; the job goes on.
    Object(*form, "伝票番号")->put("Text", pa::Variant(0));
    EXPECT_EQ(form->call("PrintOut").to_i4(), 9);
    EXPECT_EQ(host_->get("Page").to_i4(), 1);
    // A refused option value: error 1012 with the plug-in's text.
    const auto set = ErrorOf([&] { host_->put("OptionValue", {pa::Variant(-1)}, pa::Variant("x")); });
    EXPECT_EQ(set.scode, 0x800A03F4u);
    EXPECT_EQ(set.description, "設定番号 -1 はありません");
    const auto get = ErrorOf([&] { host_->get("OptionValue", {pa::Variant(5)}); });
    EXPECT_EQ(get.scode, 0x800A03F4u);
    EXPECT_EQ(get.description, "設定 5 は未設定です");

    // An abandoned job writes nothing; Initialize abandons a running one.
    EXPECT_EQ(Result("AbortOption"), 0);
    EXPECT_EQ(host_->get("Output").to_i4(), folOutputNone);
    ASSERT_EQ(Result("StartOption", {pa::Variant(kPlain), pa::Variant("initialized.rec")}), 0);
    EXPECT_EQ(Result("Initialize"), folErrAlreadyOpenOption);
    EXPECT_EQ(host_->get("Output").to_i4(), folOutputNone);
    EXPECT_EQ(Result("EndOption"), folErrNotOpenOption);
    EXPECT_FALSE(fs::exists(dir_.path() / "refusals.rec"));
    EXPECT_FALSE(fs::exists(dir_.path() / "initialized.rec"));
}

}  // namespace
}  // namespace fv::testing
