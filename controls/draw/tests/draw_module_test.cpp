// The control as a host makes it: registered, created by its ProgID through
// the automation layer (the library loaded by its registered path), its
// window placed on the host's form; and its settings kept by the host's
// form and read back.
#include <dlfcn.h>

#include <QWidget>

#include "controls/draw/fv_draw_module.h"
#include "controls/draw/fv_draw_window.h"
#include "controls/draw/tests/draw_test_support.h"
#include "platform/automation/class_factory.h"
#include "platform/automation/server_entry.h"
#include "platform/registry/registry.h"

namespace fv::testing {
namespace {

namespace reg = platform::registry;

using DrawModuleTest = DrawControlTest;

TEST_F(DrawModuleTest, RegisteredTheControlIsMadeByItsProgIdAndPlacedOnTheHostsForm) {
    // Registration has to succeed first: create_object below finds the library through the
    // registered path, and the registry values checked next are what registration wrote.
    ASSERT_EQ(RegisterFvDraw(), pa::S_OK);
    const std::string key = std::string("HKEY_CLASSES_ROOT\\CLSID\\") + kFvDrawClassId;
    EXPECT_EQ(reg::get_string("HKEY_CLASSES_ROOT\\Folivra.FvDraw\\CurVer", ""), "Folivra.FvDraw.1");
    EXPECT_EQ(reg::get_string(key, ""), "Folivra FvDraw Control");
    EXPECT_EQ(reg::get_string(key + "\\MiscStatus\\1", ""), "132241");  // 0x20491
    EXPECT_TRUE(reg::key_exists(key + "\\Implemented Categories\\{40FC6ED4-2438-11CF-A3DB-080036F12502}"));
    EXPECT_EQ(reg::get_string("HKEY_CLASSES_ROOT\\Folivra.FvDrawPropPage.1", ""), "Folivra FvDraw Property Page");

    // Both the versioned and the version-independent ProgID must lead to a working control, so
    // each one is created, read and given a window in turn.
    for (const char* prog_id : {kFvDrawProgId, kFvDrawVersionIndependentProgId}) {
        SCOPED_TRACE(prog_id);
        pa::Ref<pa::Dispatch> control = pa::create_object(prog_id);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->get("DocumentName").to_string(), "Folivra Document");
        EXPECT_GT(control->get("FvPrinters").to_dispatch()->get("Count").to_i4(), 0);

        // The form is a plain widget on the stack; create_window parents the control's window to
        // it under the given object name, which is how findChild locates it.
        QWidget form;
        QWidget* window = control->create_window(form, "FvDraw");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(form.findChild<QWidget*>("FvDraw"), window);
        EXPECT_FALSE(window->isVisibleTo(&form)) << "invisible at run time";
        EXPECT_EQ(window->toolTip().toStdString(), "Folivra Ver8 FvDraw Control");
        // Dropping the test's reference has to take the window with it, so after reset the form
        // holds no child of that name.
        control.reset();
        EXPECT_EQ(form.findChild<QWidget*>("FvDraw"), nullptr) << "the window goes with the control";
    }
    // The library's own entry point (FvCore exports one of the same name).
    void* library = dlopen(pa::registered_library(kFvDrawProgId).c_str(), RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD returns a handle only if the library is already loaded, so a null here would
    // mean create_object never loaded it from its registered path.
    ASSERT_NE(library, nullptr);
    const auto can_unload = reinterpret_cast<pa::CanUnloadNowFn>(dlsym(library, "DllCanUnloadNow"));
    ASSERT_NE(can_unload, nullptr);
    EXPECT_EQ(can_unload(), pa::S_FALSE) << "the fixture's control lives";
    // With RTLD_NOLOAD, dlclose only gives back the reference that dlopen took; the library stays
    // loaded for the fixture's control.
    dlclose(library);

    // Once the CLSID key is removed, a ProgID can no longer be turned into a library, and
    // create_object throws.
    ASSERT_EQ(UnregisterFvDraw(), pa::S_OK);
    EXPECT_FALSE(reg::key_exists(key));
    EXPECT_THROW(pa::create_object(kFvDrawProgId), pa::AutomationError);
}

TEST_F(DrawModuleTest, SettingsKeptByNameAndAsAStream) {
    host_->put("FormPath", pa::Variant("/forms;/more forms"));
    host_->put("ImagePath", pa::Variant("/画像"));
    host_->put("WorkPath", pa::Variant(dir_.path().string()));
    host_->put("Unit", pa::Variant(0));  // millimetres
    PropertyBag bag;
    // Both forms of the settings are taken after all four host settings are set, so each load
    // route below must bring back the same values.
    control_->SaveProperties(bag);
    EXPECT_EQ(bag.at("_Version").to_i4(), 0x20000);
    EXPECT_EQ(bag.at("Unit").to_i4(), 2) << "the unit id, not the enumeration";
    const std::string stream = control_->SaveBinary();

    // Each pass loads into a fresh control, so the named-value route and the stream route are
    // checked separately.
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        auto loaded = pa::make_ref<CFvDrawCtrl>();
        if (binary)
            ASSERT_TRUE(loaded->LoadBinary(stream));
        else
            loaded->LoadProperties(bag);
        EXPECT_EQ(loaded->get("FormPath").to_string(), "/forms;/more forms");
        EXPECT_EQ(loaded->get("ImagePath").to_string(), "/画像");
        EXPECT_EQ(loaded->get("WorkPath").to_string(), dir_.path().string());
        // DocumentPath was never set, yet it must read back the WorkPath value after either kind
        // of load.
        EXPECT_EQ(loaded->get("DocumentPath").to_string(), dir_.path().string());
        EXPECT_EQ(loaded->get("Unit").to_i4(), 0);
        // The printers speak the loaded unit too: A4 is 210 mm wide.
        auto printer = loaded->get("FvPrinters").to_dispatch()->get("Item", {pa::Variant("Orvane_PDF")}).to_dispatch();
        printer->put("PaperSize", pa::Variant(9));
        // PaperWidth is answered in the loaded Unit of 0, so it reads 210 and not a figure in the
        // default unit.
        EXPECT_EQ(printer->get("PaperWidth").to_i4(), 210);
    }

    // A stream cut short or of another kind changes nothing.
    auto other = pa::make_ref<CFvDrawCtrl>();
    // Cutting three bytes off makes a stream that is too short, and LoadBinary must refuse it.
    EXPECT_FALSE(other->LoadBinary(stream.substr(0, stream.size() - 3)));
    EXPECT_FALSE(other->LoadBinary("not the control's settings"));
    // An empty FormPath and a Unit of 1 are a fresh control's values, which shows that both failed
    // loads left the control unchanged.
    EXPECT_EQ(other->get("FormPath").to_string(), "");
    EXPECT_EQ(other->get("Unit").to_i4(), 1);
}

}  // namespace
}  // namespace fv::testing
