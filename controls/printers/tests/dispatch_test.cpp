// FvCore through the automation layer: registered into a test registry,
// created by ProgID, driven by name; the controls' client over the same
// collection.
#include <gtest/gtest.h>
#include <unistd.h>

#include "controls/printers/fv_core_module.h"
#include "controls/printers/fv_printers_dispatch.h"
#include "controls/printers/printer_error.h"
#include "controls/printers/printers_client.h"
#include "platform/automation/class_factory.h"
#include "platform/automation/enum_variant.h"
#include "platform/automation/server_entry.h"
#include "platform/registry/registry.h"
#include "testsupport/testsupport.h"

extern "C" platform::automation::HRESULT DllRegisterServer();
extern "C" platform::automation::HRESULT DllUnregisterServer();
extern "C" platform::automation::HRESULT DllCanUnloadNow();

namespace fvcore {
namespace {
namespace pa = platform::automation;

// Only its address is used, as the host-control argument of InitPrinters.
int host_control;

// ScopedRegistry is a member, so it exists before SetUp registers the server into it.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DllRegisterServer(), pa::S_OK); }
    testsupport::ScopedRegistry registry;
};

// Returns S_OK when f completes, otherwise the AutomationError's code. The help context is stored
// only when help is given. Any other exception type propagates to the test.
pa::HRESULT CodeOf(const std::function<void()>& f, std::int32_t* help = nullptr) {
    try {
        f();
    } catch (const pa::AutomationError& e) {
        if (help) *help = e.help_context();
        return e.code();
    }
    return pa::S_OK;
}

TEST_F(Dispatch, RegistrationWritesTheClassKeys) {
    const std::string root = "HKEY_CLASSES_ROOT\\";
    EXPECT_EQ(platform::registry::get_string(root + "FolivraCore.FvPrinters\\CurVer", ""), kProgId);
    EXPECT_EQ(platform::registry::get_string(root + "FolivraCore.FvPrinters.1\\CLSID", ""), kClassId);
    EXPECT_EQ(platform::registry::get_string(root + "CLSID\\" + kClassId + "\\InprocServer32", "ThreadingModel"),
              "Apartment");
    EXPECT_EQ(platform::registry::get_string(root + "CLSID\\" + kClassId + "\\Version", ""), "2.0");
    EXPECT_EQ(platform::registry::get_string(root + "CLSID\\" + kClassId, ""), kModuleDescription);
    // After unregistration, neither ProgID can be created.
    ASSERT_EQ(DllUnregisterServer(), pa::S_OK);
    EXPECT_THROW(pa::create_object(kProgId), pa::AutomationError);
    EXPECT_THROW(pa::create_object(kVersionIndependentProgId), pa::AutomationError);
    // The category stays registered.
    EXPECT_TRUE(platform::registry::key_exists(root + "Component Categories\\" + kCategoryId));
}

TEST_F(Dispatch, HostsDriveThePrintersByName) {
    CPrintersClient client;
    ASSERT_EQ(client.Create(), 1);
    pa::Dispatch& collection = *client.Collection();
    std::int32_t help = 0;
    // The collection is not bound yet, so even Count raises. The help context comes back through
    // the out parameter.
    EXPECT_EQ(CodeOf([&] { collection.get("Count"); }, &help), static_cast<pa::HRESULT>(0x800A041A));
    EXPECT_EQ(help, 20201);
    // While the collection object is alive, the module reports that it cannot unload.
    EXPECT_EQ(DllCanUnloadNow(), pa::S_FALSE);

    // The bind must succeed with a positive result before any item lookup.
    ASSERT_GT(client.InitPrinters(nullptr, &host_control), 0);
    EXPECT_GE(collection.get("Count").to_i4(), 2);
    // Item matches names regardless of case: the lowercase key finds the printer whose name has
    // capitals.
    pa::Ref<pa::Dispatch> a5 = collection.get("Item", {pa::Variant("orvane_a5")}).to_dispatch();
    EXPECT_EQ(a5->get("PrinterName").to_string(), "Orvane_A5");
    EXPECT_EQ(a5->get("PaperSize").to_i4(), 11);
    EXPECT_EQ(a5->get("Comment").to_string(), "A5 and envelopes");
    a5->put("Orientation", pa::Variant(std::int32_t{2}));
    EXPECT_EQ(a5->get("Orientation").to_i4(), 2);
    // A numeric index beyond the collection raises rather than returning an empty item.
    EXPECT_EQ(CodeOf([&] { collection.get("Item", {pa::Variant(std::int32_t{99})}); }, &help),
              static_cast<pa::HRESULT>(0x800A017D));
    EXPECT_EQ(help, 20027);
    EXPECT_NE(CodeOf([&] { a5->put("Comment", pa::Variant("x")); }), pa::S_OK);  // read-only

    // The support check is the client's to switch; its errors reach hosts.
    EXPECT_EQ(client.SetSupportCheck(1), 0);
    // With the support check on, an unsupported paper code raises through dispatch as well.
    EXPECT_EQ(CodeOf([&] { a5->put("PaperSize", pa::Variant(std::int32_t{9999})); }, &help),
              static_cast<pa::HRESULT>(0x800A01E2));
    EXPECT_EQ(help, 20025);
    // A form object of no control: 380 / 20006.
    EXPECT_EQ(CodeOf(
                  [&] {
                      // SetFormSize is handed a printer object where a form object is expected,
                      // and the test expects it to be refused.
                      a5->call("SetFormSize",
                               {pa::Variant(collection.get("Item", {pa::Variant("Orvane_PDF")}).to_dispatch())});
                  },
                  &help),
              static_cast<pa::HRESULT>(0x800A017C));
    EXPECT_EQ(help, 20006);

    // Every printer through the enumerator.
    pa::Variant each = collection.get("_NewEnum");
    // _NewEnum yields a variant holding an object, and the enumerator is taken from that object.
    pa::EnumVariant* items = each.object() ? each.object()->enumerator() : nullptr;
    ASSERT_NE(items, nullptr);

    // The private operations are not host-visible.
    EXPECT_EQ(CodeOf([&] { collection.call("InternalCall", {pa::Variant(std::int32_t{1})}); }), pa::DISP_E_UNKNOWNNAME);
    // A printer held by a host outlives a new binding.
    client.InitPrinters(nullptr, &host_control);
    // a5 was obtained before the rebind, and its reference still answers with the same name.
    EXPECT_EQ(a5->get("PrinterName").to_string(), "Orvane_A5");
}

TEST_F(Dispatch, TheClientTurnsErrorsIntoItsFailureResult) {
    CPrintersClient client;
    ASSERT_EQ(client.Create(), 1);
    // Through dispatch, Count on an unbound collection raised; the typed GetPrinterCount here
    // returns 0 instead.
    EXPECT_EQ(client.GetPrinterCount(), 0);  // not bound yet
    client.InitPrinters(nullptr, &host_control);
    EXPECT_EQ(client.LoadPrinterInfo("Orvane_A5"), 0);
    std::string port;
    EXPECT_EQ(client.GetPrinterPort("Orvane_A5", &port), 0);
    EXPECT_EQ(port, "cups-pdf:/");
    // A client whose Create never ran has no typed collection, so Call returns kFailed at once.
    EXPECT_EQ(CPrintersClient().GetPrinterCount(), CPrintersClient::kFailed);  // never created
    // An error the collection raises is the client's failure result.
    CXPrinter* ghost = nullptr;
    // FindPrinter reports a missing name as its own -10, which Call passes on untouched.
    EXPECT_EQ(client.FindPrinter(&ghost, "No Such Printer"), -10);
    client.Collection();
    CXPrinters* typed = TypedPrinters(client.Collection());
    ASSERT_NE(typed, nullptr);
    CXPrinter& a5 = typed->Item(std::string("Orvane_A5"));
    client.SetSupportCheck(1);
    // Called on the typed object directly, the error escapes as PrinterError; only calls made
    // through the client are converted.
    EXPECT_THROW(a5.SetPaperSize(9999), PrinterError);
    // With no owner and null page pointers, the print flow returns its failure outcome -18.
    EXPECT_EQ(client.ShowPrintDialog("Orvane_A5", nullptr, nullptr, nullptr), -18);

    // A queue removed while the program runs: its load raises 482 / 20007,
    // which the client reports as 0x10000.
    const std::string queue = testsupport::short_lived_queue_name();
    // The queue is added, the collection is rebound, and then the queue is removed. The collection
    // therefore lists a queue the spooler no longer knows.
    testsupport::run({"lpadmin", "-p", queue, "-E", "-v", "cups-pdf:/", "-m", "raw"});
    client.InitPrinters(nullptr, &host_control);
    testsupport::run({"lpadmin", "-x", queue});
    // If the rebind did not list the queue, the remaining checks cannot run.
    if (!typed->FindByName(queue)) GTEST_SKIP() << "cannot add queues here";
    EXPECT_EQ(client.LoadPrinterInfo(queue), CPrintersClient::kFailed);
    platform::printing::PrintJob job;
    EXPECT_EQ(client.StartPrinterDocument(queue, "doc", job), CPrintersClient::kFailed);
    // A failed start leaves the job without an id.
    EXPECT_EQ(job.JobId(), 0);
}

// The scoped registry holds no registration here, so Create fails and every client call yields
// kFailed.
TEST(DispatchUnregistered, CreateFailsWithoutRegistration) {
    testsupport::ScopedRegistry registry;
    CPrintersClient client;
    EXPECT_EQ(client.Create(), 0);
    EXPECT_EQ(client.InitPrinters(nullptr, nullptr), CPrintersClient::kFailed);
}

}  // namespace
}  // namespace fvcore
