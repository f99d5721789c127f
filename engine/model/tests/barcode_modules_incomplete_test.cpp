// A QR module that lacks one of its entry points counts as missing, for
// the life of the process, even when a complete module replaces the file.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/model/symbols/barcode_modules_qr.h"
#include "engine/model/symbols/fv_qr.h"

namespace fv {
namespace {

// Replaces the file by a new one (a new inode), as an update would: the
// module still mapped from the old file is not touched.
void ReplaceModule(const std::filesystem::path& source, const std::filesystem::path& target) {
    const std::filesystem::path fresh = target.string() + ".new";
    std::filesystem::copy_file(source, fresh, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(fresh, target);
}

TEST(BarcodeModulesIncomplete, AModuleWithoutAnEntryPointIsMissingForGood) {
    namespace fs = std::filesystem;
    const fs::path beside = fs::path(BESIDE_FOLDER) / "libFvBarQR.so";
    ASSERT_TRUE(fs::exists(beside));
    EXPECT_EQ(CFvBarQRModule::Load(), 0);
    EXPECT_FALSE(CFvBarQRModule::IsLoaded());

    ReplaceModule(COMPLETE_QR_MODULE, beside);
    EXPECT_EQ(CFvBarQRModule::Load(), 1) << "failed before: not tried again";
    EXPECT_FALSE(CFvBarQRModule::IsLoaded());
    FvQR qr;
    EXPECT_EQ(qr.EccLevel, 2) << "built-in defaults";
    ReplaceModule(INCOMPLETE_QR_MODULE, beside);
}

}  // namespace
}  // namespace fv
