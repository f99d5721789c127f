// The control's simple properties and their checks, by name.
#include <filesystem>

#include "controls/draw/tests/draw_test_support.h"
#include "platform/registry/registry.h"

namespace fv::testing {
namespace {

using DrawPropertiesTest = DrawControlTest;

// A control made here, not the fixture's host_, shows the defaults before any setup has touched
// them.
TEST_F(DrawPropertiesTest, ANewControl) {
    auto control = pa::make_ref<CFvDrawCtrl>();
    EXPECT_EQ(control->get("DocumentName").to_string(), "Folivra Document");
    EXPECT_EQ(control->get("Unit").to_i4(), 1);  // hundredths of a millimetre
    EXPECT_EQ(control->get("Output").to_i4(), 0);
    EXPECT_EQ(control->get("Page").to_i4(), 0);
    EXPECT_EQ(control->get("hDC").to_i4(), 0);
    EXPECT_EQ(control->get("JobID").to_i4(), 0);
    // Only a non-negative count is required, because the printers present depend on the machine.
    EXPECT_EQ(control->get("FvPrinters").to_dispatch()->get("Count").to_i4() >= 0, true);
}

TEST_F(DrawPropertiesTest, UnitChecksItsEnumeration) {
    // An out-of-range Unit raises scode 0x800A017C with message 20011 and keeps the old value 1,
    // while 0 is accepted.
    const RaisedError bad = ErrorOf([&] { host_->put("Unit", pa::Variant(7)); });
    EXPECT_EQ(bad.scode, 0x800A017Cu);
    EXPECT_EQ(bad.message, 20011u);
    EXPECT_EQ(host_->get("Unit").to_i4(), 1);
    host_->put("Unit", pa::Variant(0));
    EXPECT_EQ(host_->get("Unit").to_i4(), 0);
}

TEST_F(DrawPropertiesTest, PathsPasswordAndExtCharFile) {
    // A null DocumentPath reads back as an empty string, as a null Password does below.
    host_->put("DocumentPath", pa::Variant::null());
    EXPECT_EQ(host_->get("DocumentPath").to_string(), "");

    // This Japanese password raises message 21036 and is not stored, while an ASCII one is kept.
    EXPECT_EQ(ErrorOf([&] { host_->put("Password", pa::Variant("ひみつ")); }).message, 21036u);
    host_->put("Password", pa::Variant("ok-pass"));
    EXPECT_EQ(host_->get("Password").to_string(), "ok-pass");
    host_->put("Password", pa::Variant::null());
    EXPECT_EQ(host_->get("Password").to_string(), "");

    // A folder given as ExtCharFile raises message 21044; an existing file is kept, and an empty
    // string clears the value.
    const RaisedError directory = ErrorOf([&] { host_->put("ExtCharFile", pa::Variant(dir_.path().string())); });
    EXPECT_EQ(directory.scode, 0x800A0035u);
    EXPECT_EQ(directory.message, 21044u);
    host_->put("ExtCharFile", pa::Variant(FixtureFormPath()));
    EXPECT_EQ(host_->get("ExtCharFile").to_string(), FixtureFormPath());
    host_->put("ExtCharFile", pa::Variant(""));
    EXPECT_EQ(host_->get("ExtCharFile").to_string(), "");
}

TEST_F(DrawPropertiesTest, TheInstallationsExternalCharacterFileIsTheDefault) {
    // The registry value is written before the control is built, so the new control starts with
    // it, and after the value is cleared Initialize brings it back.
    platform::registry::set_string("HKEY_LOCAL_MACHINE\\SOFTWARE\\Kesmer\\Folivra\\8.0\\ExtChar", "path",
                                   "/usr/share/orvane/EUDC.TTE");
    auto control = pa::make_ref<CFvDrawCtrl>();
    EXPECT_EQ(control->get("ExtCharFile").to_string(), "/usr/share/orvane/EUDC.TTE");
    control->put("ExtCharFile", pa::Variant(""));
    control->call("Initialize");
    EXPECT_EQ(control->get("ExtCharFile").to_string(), "/usr/share/orvane/EUDC.TTE");
}

TEST_F(DrawPropertiesTest, MembersByNameAndId) {
    EXPECT_EQ(host_->id_of_name("UserHeader"), 25);
    EXPECT_EQ(host_->id_of_name("OpenForm"), 14);
    EXPECT_EQ(host_->id_of_name("URLEmbedXML"), 40);
    // DocumentHeader is not a readable member, and Page refuses a put.
    EXPECT_ANY_THROW(host_->get("DocumentHeader"));
    EXPECT_NO_THROW(host_->call("Logging", {pa::Variant(3), pa::Variant::null()}));
    EXPECT_ANY_THROW(host_->put("Page", pa::Variant(5)));
}

}  // namespace
}  // namespace fv::testing
