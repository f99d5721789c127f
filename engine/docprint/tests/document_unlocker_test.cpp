// Unlocking documents in the password container: containers written by
// this engine's document writer and by an independent Python writer
// (pycryptodome, engine/document/tests/data/container_reference.py), the
// password given or typed at a prompt up to three times, the print
// permission, and the work copy's life (never left half-written).

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/docprint/document_printer.h"
#include "engine/docprint/document_unlocker.h"
#include "engine/docprint/password_prompt.h"
#include "engine/docprint/tests/slip_document.h"
#include "engine/document/records/doc_user_header.h"
#include "engine/model/core/temp_file_list.h"
#include "testsupport/testsupport.h"

namespace fv {
namespace {

// The script is run by Encrypt with the arguments "encrypt from to password --flags n".
const std::string kReference = std::string(ORVANE_SOURCE_DIR) + "/engine/document/tests/data/container_reference.py";
constexpr const char* kPassword = "Bouquet-77";

// A user at the prompt: each answer is typed and confirmed, or (nullopt)
// the prompt is cancelled.
class ScriptedPrompt : public CPasswordPrompt {
public:
    explicit ScriptedPrompt(std::vector<std::optional<std::string>> answers) : answers_(std::move(answers)) {}
    bool AskPassword(std::string& password) override {
        // at() throws std::out_of_range once the script runs out, so a prompt asked more often
        // than scripted fails the test instead of reading past the answers.
        const std::optional<std::string> answer = answers_.at(asked_++);
        // On a cancel the password is left as it was, and false is returned.
        if (answer) password = *answer;
        return answer.has_value();
    }
    std::size_t asked() const { return asked_; }

private:
    std::vector<std::optional<std::string>> answers_;
    std::size_t asked_ = 0;
};

// Every test starts from the plain slip document and from `locked`, its container with flags 0
// made by the Python writer.
class DocumentUnlockerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { docprinttest::EnsureGuiApplication(); }

    void SetUp() override {
        docprinttest::WriteSlipDocument(plain, documents);
        // The plain document has to exist before the Python writer reads it.
        Encrypt(plain, locked, 0);
    }

    // The Python writer's container of the file, with its flags.
    void Encrypt(const std::string& from, const std::string& to, int flags) {
        const testsupport::ProcessResult r = testsupport::run(
            {"/usr/bin/python3", kReference, "encrypt", from, to, kPassword, "--flags", std::to_string(flags)});
        // ASSERT in a helper returns only from the helper: the failure is recorded, but the
        // calling test goes on.
        ASSERT_EQ(r.exit_code, 0) << r.out;
    }

    // The files of the work folder (the unlocker's work copies land there),
    // without the mark the list holds beside its files while it has any.
    std::vector<std::string> WorkFiles() const {
        std::vector<std::string> files = work.listing();
        std::erase_if(files, [](const std::string& f) { return f.ends_with(".held"); });
        return files;
    }

    testsupport::TempDir dir{"unlock"};
    testsupport::TempDir work{"unlock-work"};
    // Members are built in declaration order, so each folder string is made after its TempDir and
    // before the CTempFileList that keeps a pointer to it.
    std::string work_folder = work.path().string();
    std::string folder = dir.path().string();
    CTempFileList documents{&folder};
    // Only the unlocker uses temp_files, so only its work copies land in the work folder.
    CTempFileList temp_files{&work_folder};
    std::string plain = (dir / "slip.cid").string();
    std::string locked = (dir / "locked.cid").string();
};

TEST_F(DocumentUnlockerTest, ADocumentOutsideAContainerIsReadyAsItIs) {
    CDocumentUnlocker unlocker(temp_files);
    for (const std::string& document : {plain, (dir / "empty.cid").string()}) {
        // The empty file is written on its own turn; the first turn uses the plain document.
        if (document != plain) testsupport::write_file(document, "");
        std::string path = document;
        // permitted starts at -1 so the test can see that Unlock sets it, to 1 even for a document
        // outside a container.
        int permitted = -1;
        EXPECT_EQ(unlocker.Unlock("anything", path, permitted), CDocumentUnlocker::kReady) << document;
        EXPECT_EQ(path, document);
        EXPECT_EQ(permitted, 1);
        EXPECT_FALSE(unlocker.HasWorkCopy());
    }
    EXPECT_TRUE(WorkFiles().empty());

    // The second entry is the directory itself: a path that exists but does not read as a file.
    for (const std::string& unreadable : {(dir / "none.cid").string(), folder}) {
        std::string path = unreadable;
        int permitted = -1;
        EXPECT_EQ(unlocker.Unlock(kPassword, path, permitted), CDocumentUnlocker::kCannotOpen) << unreadable;
        EXPECT_EQ(path, unreadable);
        EXPECT_EQ(permitted, 1);
    }
}

TEST_F(DocumentUnlockerTest, TheGivenPasswordOpensTheContainerIntoAWorkCopy) {
    CDocumentUnlocker unlocker(temp_files);
    // The wrong passwords differ in case, are empty, have a trailing space, or are not ASCII.
    for (const char* wrong : {"bouquet-77", "", "Bouquet-77 ", "花束"}) {
        std::string path = locked;
        int permitted = -1;
        EXPECT_EQ(unlocker.Unlock(wrong, path, permitted), CDocumentUnlocker::kWrongPassword) << wrong;
        EXPECT_EQ(path, locked);
        EXPECT_FALSE(unlocker.HasWorkCopy());
    }
    EXPECT_TRUE(WorkFiles().empty());

    std::string path = locked;
    int permitted = -1;
    ASSERT_EQ(unlocker.Unlock(kPassword, path, permitted), CDocumentUnlocker::kReady);
    EXPECT_EQ(permitted, 1);
    EXPECT_NE(path, locked);
    EXPECT_EQ(path, unlocker.GetWorkCopyPath());
    EXPECT_EQ(std::filesystem::path(path).parent_path(), work.path());
    // The container was made from plain, so the deciphered work copy must match it exactly.
    EXPECT_EQ(testsupport::read_file(path), testsupport::read_file(plain)) << "the document, byte for byte";
    CDocumentPrinter printer;
    printer.Open(path);
    EXPECT_EQ(printer.GetPageCount(), 4);
    EXPECT_EQ(printer.GetDocument().Header().Title, docprinttest::kSlipTitle);
}

// Bit 0 of the container's flags forbids printing; the other bits do not.
TEST_F(DocumentUnlockerTest, PrintPermissionComesFromBitZeroOfTheFlags) {
    const struct {
        const char* what;
        int flags;
        int permitted;
    } cases[] = {{"no flags", 0, 1}, {"bit 0", 1, 0}, {"bit 1 only", 2, 1}, {"bits 0 and 1", 3, 0}};
    CDocumentUnlocker unlocker(temp_files);
    for (const auto& k : cases) {
        // One path serves every case: Encrypt overwrites it, and each Unlock on the same unlocker
        // replaces the last work copy.
        const std::string container = (dir / "flags.cid").string();
        Encrypt(plain, container, k.flags);
        std::string path = container;
        int permitted = -1;
        EXPECT_EQ(unlocker.Unlock(kPassword, path, permitted), CDocumentUnlocker::kReady) << k.what;
        EXPECT_EQ(permitted, k.permitted) << k.what;
    }

    // The engine's own writer with printing forbidden.
    const std::string own = (dir / "own.sld").string();
    docprinttest::SlipOptions options;
    // The password makes WriteSlipDocument encrypt the document with the engine's own writer.
    options.kind = kDocumentHeaderSpoolManager;
    options.password = kPassword;
    options.print_not_permitted = true;
    docprinttest::WriteSlipDocument(own, documents, options);
    std::string path = own;
    int permitted = -1;
    ASSERT_EQ(unlocker.Unlock(kPassword, path, permitted), CDocumentUnlocker::kReady);
    EXPECT_EQ(permitted, 0);
    CDocumentPrinter printer;
    printer.SetHeaderKind(kDocumentHeaderSpoolManager);
    printer.Open(path);
    EXPECT_EQ(printer.GetPageCount(), 4);
}

// Each case gets a fresh unlocker and prompt; asked counts the answers used. With three wrong
// answers a fourth question would throw from at(), so asked being 3 shows the prompt stops after
// three tries.
TEST_F(DocumentUnlockerTest, ThePromptIsAskedUpToThreeTimes) {
    using Answers = std::vector<std::optional<std::string>>;
    const struct {
        const char* what;
        Answers answers;
        int result;
        std::size_t asked;
    } cases[] = {
        {"right at once", {kPassword}, CDocumentUnlocker::kReady, 1},
        {"right at the third try", {"rose", "lily", kPassword}, CDocumentUnlocker::kReady, 3},
        {"wrong three times", {"rose", "lily", "iris"}, CDocumentUnlocker::kWrongPassword, 3},
        {"cancelled at the third", {"rose", "lily", std::nullopt}, CDocumentUnlocker::kCancelled, 3},
        {"cancelled at once", {std::nullopt}, CDocumentUnlocker::kCancelled, 1},
    };
    for (const auto& k : cases) {
        CDocumentUnlocker unlocker(temp_files);
        ScriptedPrompt prompt(k.answers);
        std::string path = locked;
        int permitted = -1;
        // The password given is not used when a prompt asks.
        EXPECT_EQ(unlocker.DoUnlock(kPassword, &prompt, path, permitted), k.result) << k.what;
        EXPECT_EQ(prompt.asked(), k.asked) << k.what;
        // The path is replaced exactly when the result is kReady.
        EXPECT_EQ(path != locked, k.result == CDocumentUnlocker::kReady) << k.what;
        EXPECT_EQ(unlocker.HasWorkCopy(), k.result == CDocumentUnlocker::kReady) << k.what;
    }
    EXPECT_TRUE(WorkFiles().empty()) << "every work copy went with its unlocker";

    // A plain document needs no prompt.
    CDocumentUnlocker unlocker(temp_files);
    // An empty script throws on any question, so a count of 0 with no exception shows the plain
    // document skipped the prompt.
    ScriptedPrompt never({});
    std::string path = plain;
    int permitted = -1;
    EXPECT_EQ(unlocker.DoUnlock("", &never, path, permitted), CDocumentUnlocker::kReady);
    EXPECT_EQ(never.asked(), 0u);
}

TEST_F(DocumentUnlockerTest, OneWorkCopyAtATimeAndNoneLeftBehind) {
    std::string first;
    {
        CDocumentUnlocker unlocker(temp_files);
        first = locked;
        int permitted = -1;
        ASSERT_EQ(unlocker.Unlock(kPassword, first, permitted), CDocumentUnlocker::kReady);
        std::string second = locked;
        ASSERT_EQ(unlocker.Unlock(kPassword, second, permitted), CDocumentUnlocker::kReady);
        EXPECT_FALSE(std::filesystem::exists(first)) << "the next unlocking deletes the last work copy";
        EXPECT_TRUE(std::filesystem::exists(second));
        EXPECT_EQ(WorkFiles().size(), 1u);
        // The last work copy's path is kept so its removal can be checked once the unlocker is
        // gone.
        first = second;
    }
    EXPECT_FALSE(std::filesystem::exists(first)) << "the unlocker deletes its work copy";
    EXPECT_TRUE(WorkFiles().empty());

    // A container cut short deciphers to a bad end: nothing of it is kept.
    const std::string bytes = testsupport::read_file(locked);
    const std::string cut = (dir / "cut.cid").string();
    // Three bytes are cut from the end of the Python writer's container.
    testsupport::write_file(cut, bytes.substr(0, bytes.size() - 3));
    CDocumentUnlocker unlocker(temp_files);
    std::string path = cut;
    int permitted = -1;
    EXPECT_EQ(unlocker.Unlock(kPassword, path, permitted), CDocumentUnlocker::kCannotOpen);
    EXPECT_EQ(path, cut);
    EXPECT_FALSE(unlocker.HasWorkCopy());
    EXPECT_TRUE(WorkFiles().empty());

    // No work file can be made in a folder that takes none.
    const std::string nowhere = "/proc";
    CTempFileList refusing(&nowhere);
    CDocumentUnlocker refused(refusing);
    path = locked;
    EXPECT_EQ(refused.Unlock(kPassword, path, permitted), CDocumentUnlocker::kNoWorkCopy);
    EXPECT_EQ(path, locked);
    EXPECT_FALSE(refused.HasWorkCopy());
}

}  // namespace
}  // namespace fv
