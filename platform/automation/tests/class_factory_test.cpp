/*
 * Tests creating automation objects from a shared library by ProgID. The first test registers the
 * test server through its exported DllRegisterServer and drives a counter created by ProgID. It
 * checks that DllCanUnloadNow follows whether an object lives, then unregisters. The second test
 * registers ProgIDs that point at a missing file, a library serving another class and a file that
 * is not a library, and checks the code each create_object raises. Each test holds a
 * ScopedRegistry for its whole body.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "platform/automation/class_factory.h"
#include "platform/automation/server_entry.h"
#include "platform/registry/registry.h"
#include "testsupport/testsupport.h"

using namespace platform::automation;

namespace {

// Runs f and returns the code of the AutomationError it throws, or S_OK when it throws none; any
// other exception propagates.
HRESULT code_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const AutomationError& e) {
        return e.code();
    }
    return S_OK;
}

TEST(ClassFactory, CreatesARegisteredObjectFromItsLibrary) {
    testsupport::ScopedRegistry registry;
    EXPECT_EQ(code_of([] { create_object("OrvaneTest.Counter.1"); }), REGDB_E_CLASSNOTREG);

    // The library registers itself through its own entry point.
    void* handle = dlopen(TEST_SERVER_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto register_server = reinterpret_cast<RegisterServerFn>(dlsym(handle, "DllRegisterServer"));
    auto can_unload = reinterpret_cast<CanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    ASSERT_TRUE(register_server && can_unload);
    ASSERT_EQ(register_server(), S_OK);
    // Compared as canonical paths, so two spellings of the same file still match.
    EXPECT_EQ(std::filesystem::canonical(registered_library("OrvaneTest.Counter.1")),
              std::filesystem::canonical(TEST_SERVER_PATH));
    {
        Ref<Dispatch> counter = create_object("OrvaneTest.Counter.1");
        ASSERT_TRUE(counter);
        counter->put("Value", Variant(40));
        EXPECT_EQ(counter->call("Add", {Variant(2)}), Variant(42));
        // Converting the object to a number reads its default member, Value at id 0, which Add
        // left at 40 + 2 = 42.
        EXPECT_EQ(Variant(counter).to_i4(), 42);  // through the default member
        EXPECT_EQ(can_unload(), S_FALSE);
    }
    // The only Ref ended with the block, so no counter lives and the library reports it may be
    // unloaded.
    EXPECT_EQ(can_unload(), S_OK);

    auto unregister_server = reinterpret_cast<RegisterServerFn>(dlsym(handle, "DllUnregisterServer"));
    ASSERT_EQ(unregister_server(), S_OK);
    EXPECT_EQ(code_of([] { create_object("OrvaneTest.Counter.1"); }), REGDB_E_CLASSNOTREG);
    // Closed only after unregistering, while its entry points are still needed.
    dlclose(handle);
}

TEST(ClassFactory, ReportsLibrariesThatCannotServe) {
    testsupport::ScopedRegistry registry;
    testsupport::TempDir dir;
    register_class("OrvaneTest.Missing.1", dir / "libnothing.so");
    try {
        create_object("OrvaneTest.Missing.1");
        FAIL();
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.code(), CO_E_DLLNOTFOUND);
        EXPECT_NE(e.description().find("libnothing.so"), std::string::npos);
    }
    // A library that loads but serves another class.
    register_class("OrvaneTest.Other.1", TEST_SERVER_PATH);
    // The test server's DllGetClassObject answers CLASS_E_CLASSNOTAVAILABLE for any ProgID but its
    // own, and create_object passes that code on.
    EXPECT_EQ(code_of([] { create_object("OrvaneTest.Other.1"); }), CLASS_E_CLASSNOTAVAILABLE);
    // A library without the entry points.
    testsupport::write_file(dir / "libempty.so", "not a library");
    register_class("OrvaneTest.Empty.1", dir / "libempty.so");
    EXPECT_EQ(code_of([] { create_object("OrvaneTest.Empty.1"); }), CO_E_DLLNOTFOUND);
}

}  // namespace
