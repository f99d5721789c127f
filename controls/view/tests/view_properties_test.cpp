// The control's properties as a host sees them: defaults, range errors,
// the printer, both stored forms (byte for byte, and read by an
// independent decoder), creation by ProgID and the message texts.
#include <QLocale>
#include <QWidget>

#include "controls/view/fv_view_module.h"
#include "controls/view/tests/view_test_support.h"
#include "controls/view/view_strings.h"
#include "platform/automation/class_factory.h"
#include "platform/automation/ole_color.h"
#include "platform/automation/property_bag.h"
#include "platform/registry/registry.h"

namespace fv::testing {
namespace {

// Each property is read through the dispatch interface, and both the variant type and its string
// form are compared. A right value of the wrong type, such as a bool returned as an integer,
// therefore fails. DocumentPath defaults to the fixture's temp directory because SetUp puts it
// there.
TEST_F(ViewTest, AFreshControlHasTheDefaults) {
    const struct {
        const char* name;
        pa::Variant value;
    } defaults[] = {
        {"Unit", pa::Variant(std::int32_t{1})},
        {"PrintMode", pa::Variant(std::int32_t{0})},
        {"ViewScaleMode", pa::Variant(std::int32_t{3})},
        {"ViewScale", pa::Variant(std::int32_t{100})},
        {"ShowFormFrame", pa::Variant(false)},
        {"FormFrameColor", pa::Variant(std::int32_t{255})},
        {"ShowHardwareOffset", pa::Variant(false)},
        {"HardwareOffsetColor", pa::Variant(std::int32_t{0xC8FFC8})},
        {"DocumentPath", pa::Variant(dir_.path().string())},
        {"WorkPath", pa::Variant("")},
        {"ShowToolBars", pa::Variant(std::int32_t{7})},
        {"ShowStatusBar", pa::Variant(true)},
        {"AutoAddForm", pa::Variant(true)},
        {"Flags", pa::Variant(std::int32_t{0})},
        {"Page", pa::Variant(std::int32_t{0})},
        {"DocumentFileName", pa::Variant("")},
        {"Enabled", pa::Variant(true)},
    };
    for (const auto& [name, value] : defaults) {
        SCOPED_TRACE(name);
        const pa::Variant got = host_->get(name);
        EXPECT_EQ(got.type(), value.type());
        EXPECT_EQ(got.to_string(), value.to_string());
    }
    // A fresh control has no document object under either name.
    EXPECT_EQ(host_->get("Document").to_dispatch(), nullptr);
    EXPECT_EQ(host_->get("FvDocument").to_dispatch(), nullptr);
    // The default printer of the system is the current printer.
    const pa::Ref<pa::Dispatch> printer = host_->get("Printer").to_dispatch();
    ASSERT_NE(printer, nullptr);
    EXPECT_FALSE(printer->get("PrinterName").to_string().empty());
    EXPECT_NE(host_->get("FvPrinters").to_dispatch(), nullptr);
}

// Each case gets its own new control, so a refused value is checked against that control's own
// earlier value. The bounds are tested on both sides: ViewScale 10..800, PrintMode 0..4,
// ViewScaleMode 0..3 and Unit 0..6. ShowToolBars and Flags take every value tried here.
TEST_F(ViewTest, SettersTakeTheirRangesAndRefuseTheRestWithTheirMessage) {
    const struct {
        const char* name;
        std::int32_t value;
        std::uint32_t message;  // 0: accepted
    } cases[] = {
        {"ViewScale", 10, 0},    {"ViewScale", 800, 0},   {"ViewScale", 9, 20102},     {"ViewScale", 801, 20102},
        {"PrintMode", 0, 0},     {"PrintMode", 4, 0},     {"PrintMode", 5, 20100},     {"PrintMode", -1, 20100},
        {"ViewScaleMode", 0, 0}, {"ViewScaleMode", 3, 0}, {"ViewScaleMode", 4, 20101}, {"ViewScaleMode", -1, 20101},
        {"Unit", 0, 0},          {"Unit", 6, 0},          {"Unit", 7, 20011},          {"Unit", -1, 20011},
        {"ShowToolBars", 9, 0},  {"ShowToolBars", -1, 0}, {"Flags", 0x7FFF, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(c.value));
        auto control = NewControl();
        const std::int32_t before = control->get(c.name).to_i4();
        const Raised raised = RaisedBy([&] { control->put(c.name, pa::Variant(c.value)); });
        if (c.message == 0) {
            EXPECT_EQ(raised.scode, 0u);
            // An accepted value reads back exactly as it was put.
            EXPECT_EQ(control->get(c.name).to_i4(), c.value);
        } else {
            // A refused put raises the same result code for every property in the table. It
            // carries the text loaded for the case's message id and leaves the property at its
            // earlier value.
            EXPECT_EQ(raised.scode, 0x800A017Cu);
            EXPECT_EQ(raised.description, LoadViewString(c.message));
            EXPECT_EQ(control->get(c.name).to_i4(), before);
        }
    }
}

// The table maps each host unit 0..6 to the engine's unit id kept in Properties().Unit. The getter
// maps it back, so the host reads the number it set, for example 2 stored as 11.
TEST_F(ViewTest, UnitIsStoredAsTheEngineUnitAndColoursAsRgb) {
    const struct {
        std::int32_t fol_unit;
        std::int32_t unit_id;
    } units[] = {{0, 2}, {1, 3}, {2, 11}, {3, 9}, {4, 6}, {5, 12}, {6, 13}};
    for (const auto& u : units) {
        host_->put("Unit", pa::Variant(u.fol_unit));
        EXPECT_EQ(Control().Properties().Unit, u.unit_id);
        EXPECT_EQ(host_->get("Unit").to_i4(), u.fol_unit);
    }
    // A system colour is stored as the colour it stands for.
    host_->put("FormFrameColor", pa::Variant(static_cast<std::int32_t>(0x80000005)));
    std::uint32_t window = 0;
    ASSERT_TRUE(pa::system_color_rgb(5, window));
    EXPECT_EQ(static_cast<std::uint32_t>(host_->get("FormFrameColor").to_i4()), window);
}

// A printer object from another control is taken when its name is in this control's collection.
// The getter then returns that same object.
TEST_F(ViewTest, ThePrinterMustBeAPrinterTheCollectionKnows) {
    const pa::Ref<pa::Dispatch> before = host_->get("Printer").to_dispatch();
    const std::string name = before->get("PrinterName").to_string();
    // Another control's printer of a name this collection knows is taken
    // as it is.
    auto other = NewControl();
    const pa::Ref<pa::Dispatch> same = other->get("Printer").to_dispatch();
    host_->put("Printer", pa::Variant(same));
    EXPECT_EQ(host_->get("Printer").to_dispatch(), same);
    // An object that is no printer (the collection itself) is refused and
    // the current printer stays.
    const Raised raised = RaisedBy([&] { host_->put("Printer", pa::Variant(host_->get("FvPrinters").to_dispatch())); });
    EXPECT_EQ(raised.scode, 0x800A017Cu);
    EXPECT_EQ(raised.description, LoadViewString(kStrInvalidObject));
    EXPECT_EQ(host_->get("Printer").to_dispatch(), same);
    // Both controls start on the system default printer, so the other control's printer has the
    // name this control began with.
    EXPECT_EQ(same->get("PrinterName").to_string(), name);
}

// Every property away from its default, so both forms carry them all.
void SetEverything(pa::Dispatch& control) {
    // DocumentPath holds a ';'-separated list with non-ASCII parts. The binary form must carry
    // these through code page 932.
    control.put("DocumentPath", pa::Variant("/data/文書;/tmp"));
    control.put("WorkPath", pa::Variant("/tmp/作業"));
    control.put("PrintMode", pa::Variant(std::int32_t{4}));
    control.put("ViewScaleMode", pa::Variant(std::int32_t{1}));
    control.put("ViewScale", pa::Variant(std::int32_t{150}));
    control.put("ShowFormFrame", pa::Variant(true));
    control.put("FormFrameColor", pa::Variant(std::int32_t{0x123456}));
    control.put("ShowHardwareOffset", pa::Variant(true));
    control.put("HardwareOffsetColor", pa::Variant(std::int32_t{0x0A0B0C}));
    control.put("ShowToolBars", pa::Variant(std::int32_t{5}));
    control.put("AutoAddForm", pa::Variant(false));
    control.put("Flags", pa::Variant(std::int32_t{2}));
    // Unit 4 is kept as engine id 6 in both stored forms.
    control.put("Unit", pa::Variant(std::int32_t{4}));
    control.put("ShowStatusBar", pa::Variant(false));
    control.put("DocumentFileName", pa::Variant("seikyu.cid"));
}

TEST_F(ViewTest, ThePropertyBagKeepsEveryPropertyAndLeavesDefaultsOut) {
    Control().SetUserMode(false);  // at design time the name is only stored
    SetEverything(*host_);
    pa::MemoryPropertyBag bag;
    // With false, only properties that differ from their defaults are saved, in the fixed order
    // below, after _Version and _StockProps.
    Control().SavePropertyBag(bag, false);
    std::vector<std::string> names;
    for (const auto& [name, value] : bag.Values()) names.push_back(name);
    const std::vector<std::string> order = {
        "_Version",    "_StockProps",   "DocumentPath",   "WorkPath",           "PrintMode",           "ViewScaleMode",
        "ViewScale",   "ShowFormFrame", "FormFrameColor", "ShowHardwareOffset", "HardwareOffsetColor", "ShowToolBars",
        "AutoAddForm", "Flags",         "Unit",           "ShowStatusBar",      "DocumentFileName"};
    EXPECT_EQ(names, order);
    EXPECT_EQ(bag.Read("_Version")->to_i4(), 0x20000);
    EXPECT_EQ(bag.Read("Unit")->to_i4(), 6);  // twips as the engine's unit id

    // A second control loaded from the bag and saved again must give the same names, in the same
    // order, with the same values by string form.
    auto loaded = NewControl();
    loaded->control()->SetUserMode(false);
    loaded->control()->LoadPropertyBag(bag);
    pa::MemoryPropertyBag again;
    loaded->control()->SavePropertyBag(again, false);
    ASSERT_EQ(again.Values().size(), bag.Values().size());
    for (std::size_t i = 0; i < bag.Values().size(); ++i) {
        EXPECT_EQ(again.Values()[i].first, bag.Values()[i].first);
        EXPECT_EQ(again.Values()[i].second.to_string(), bag.Values()[i].second.to_string());
    }
    // A control at its defaults stores only the version and the stock block.
    pa::MemoryPropertyBag fresh;
    // With nothing changed, only _Version and _StockProps are written.
    NewControl()->control()->SavePropertyBag(fresh, false);
    EXPECT_EQ(fresh.Values().size(), 2u);
    pa::MemoryPropertyBag all;
    // With true, every property is written, defaults included. Unit 1 appears as engine id 3, and
    // HardwareOffsetColor as 13172680, which is 0xC8FFC8.
    NewControl()->control()->SavePropertyBag(all, true);
    EXPECT_EQ(all.Read("Unit")->to_i4(), 3);
    EXPECT_EQ(all.Read("HardwareOffsetColor")->to_i4(), 13172680);
}

// On load, each bad stored value is replaced by its property's default: ViewScale 5000 by 100,
// Unit 99 by the default unit whose engine id is 3, and the string PrintMode by 0. ShowToolBars 3
// is kept because that property is not range checked.
TEST_F(ViewTest, AStoredValueOutOfItsRangeComesBackAsItsDefault) {
    pa::MemoryPropertyBag bag;
    bag.Write("ViewScale", pa::Variant(std::int32_t{5000}));
    bag.Write("Unit", pa::Variant(std::int32_t{99}));
    bag.Write("PrintMode", pa::Variant("nonsense"));
    bag.Write("ShowToolBars", pa::Variant(std::int32_t{3}));
    Control().LoadPropertyBag(bag);
    EXPECT_EQ(host_->get("ViewScale").to_i4(), 100);
    EXPECT_EQ(Control().Properties().Unit, 3);
    EXPECT_EQ(host_->get("PrintMode").to_i4(), 0);
    EXPECT_EQ(host_->get("ShowToolBars").to_i4(), 3);
}

TEST_F(ViewTest, TheBinaryStreamRoundTripsByteForByteInItsLayout) {
    Control().SetUserMode(false);
    SetEverything(*host_);
    // The extent 12700 x 8890 becomes the two longs after the version in the stream.
    Control().SetExtent(12700, 8890);
    const std::string stream = Control().SaveStream();

    auto loaded = NewControl();
    loaded->control()->SetUserMode(false);
    loaded->control()->LoadStream(stream);
    // Saving the loaded control must reproduce the stream byte for byte, and the values must read
    // back through the host.
    EXPECT_EQ(loaded->control()->SaveStream(), stream);
    EXPECT_EQ(loaded->get("DocumentPath").to_string(), "/data/文書;/tmp");
    EXPECT_EQ(loaded->get("Unit").to_i4(), 4);

    // An independent reading of the layout: version, extent, stock block,
    // two archive strings (code page 932), eleven longs, one long, a string.
    const testsupport::ProcessResult decoded = testsupport::run_python(R"(
import struct, sys
b = sys.stdin.buffer.read()
pos = 0
def long():
    global pos
    v = struct.unpack_from('<i', b, pos)[0]; pos += 4; return v
def text():
    global pos
    n = b[pos]; pos += 1
    if n == 0xFF:
        n = struct.unpack_from('<H', b, pos)[0]; pos += 2
    s = b[pos:pos + n].decode('cp932'); pos += n; return s
out = [hex(long()), long(), long(), hex(long()), long(), text(), text()]
out += [long() for _ in range(11)] + [long(), text(), pos == len(b)]
print('|'.join(str(v) for v in out))
)",
                                                                       {}, stream);
    // The script reads little-endian longs and strings with a one-byte length, where 0xFF is
    // followed by a two-byte length. Its last field is True only if no bytes are left over.
    ASSERT_EQ(decoded.exit_code, 0);
    // Traced: 0x123456 prints as 1193046 and 0x0A0B0C as 658188. Unit 4 is stored as 6, and
    // ShowStatusBar false is the lone long 0 before the file name.
    EXPECT_EQ(decoded.out,
              "0x20000|12700|8890|0x40|1|/data/文書;/tmp|/tmp/作業|4|1|150|1|1193046|1|658188|5|0|2|6|0|"
              "seikyu.cid|True\n");
}

// The stream comes from a fresh control whose ViewScale is 100. A load that applied any field
// before failing would therefore change the 200 set here. Loading half the bytes must raise and
// leave 200.
TEST_F(ViewTest, ADamagedStreamLeavesEveryPropertyAsItWas) {
    host_->put("ViewScale", pa::Variant(std::int32_t{200}));
    const std::string stream = NewControl()->control()->SaveStream();
    const Raised raised = RaisedBy([&] { Control().LoadStream(stream.substr(0, stream.size() / 2)); });
    EXPECT_NE(raised.scode, 0u);
    EXPECT_EQ(host_->get("ViewScale").to_i4(), 200);
}

TEST_F(ViewTest, RegistrationMakesTheControlByBothProgIdsAndUnregistrationRemovesThem) {
    namespace reg = platform::registry;
    // Both the versioned and the version-independent ProgID must make a working control with the
    // default ViewScale of 100.
    for (const char* prog_id : {kViewProgId, kViewVersionIndependentProgId}) {
        SCOPED_TRACE(prog_id);
        pa::Ref<pa::Dispatch> made = pa::create_object(prog_id);
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made->control(), nullptr);
        EXPECT_EQ(made->get("ViewScale").to_i4(), 100);
    }
    const std::string clsid = std::string("HKEY_CLASSES_ROOT\\CLSID\\") + kViewClassId;
    EXPECT_EQ(reg::get_string(clsid, ""), "Folivra FvView Control");
    EXPECT_EQ(reg::get_string(clsid + "\\MiscStatus\\1", ""), "131473");
    EXPECT_EQ(reg::subkey_names(clsid + "\\Implemented Categories").size(), 4u);
    // The version-independent key's CurVer names the versioned ProgID.
    EXPECT_EQ(reg::get_string(std::string("HKEY_CLASSES_ROOT\\") + kViewVersionIndependentProgId + "\\CurVer", ""),
              kViewProgId);
    EXPECT_TRUE(reg::key_exists(std::string("HKEY_CLASSES_ROOT\\CLSID\\") + kViewDispPropPageClassId));

    // After unregistration, the CLSID key is gone and creating by ProgID raises
    // REGDB_E_CLASSNOTREG.
    ASSERT_EQ(UnregisterFvView(), pa::S_OK);
    EXPECT_FALSE(reg::key_exists(clsid));
    const Raised gone = RaisedBy([] { pa::create_object(kViewProgId); });
    EXPECT_EQ(gone.scode, static_cast<std::uint32_t>(pa::REGDB_E_CLASSNOTREG));
}

// This test has no fixture, so it sets the language itself. In English, ids missing from the
// English table fall back to their Japanese text.
TEST(ViewStrings, EnglishTextsTheTableLacksAreShownInJapanese) {
    SetViewerLanguage(ViewerLanguage::kEnglish);
    EXPECT_EQ(LoadViewString(kStrInvalidScale), "Invalid value. (ViewScale)");
    EXPECT_EQ(LoadViewString(kStrNoPrinterInstalled), "プリンタがひとつもインストールされていません。");
    EXPECT_EQ(LoadViewString(kStrNotFound), "見つかりませんでした。");
    // FormatViewString fills the page number and the page count into the pattern of the current
    // language.
    EXPECT_EQ(FormatViewString(kStrPageOfPages, 3, 12), "Page 3/ 12");
    // The test ends in Japanese, the language ViewTest::SetUp also sets.
    SetViewerLanguage(ViewerLanguage::kJapanese);
    EXPECT_EQ(LoadViewString(kStrInvalidScale), "値が不正です。(ViewScale)");
    EXPECT_EQ(FormatViewString(kStrPageOfPages, 3, 12), " 3/ 12ページ");
}

// A Japanese host on a machine set to another language (its locale is set
// once by the host program) gets the Japanese texts; a host in English gets
// the English ones.
TEST(ViewStrings, TheHostProgramsLanguageChoosesTheTexts) {
    // After FollowHostLanguage, the texts follow QLocale's default at each call, so setting it per
    // case switches them. Japanese gives Japanese, while both English and the C locale give
    // English.
    struct Case {
        QLocale host;
        const char* page;
        const char* vertical;
    };
    const Case cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), " 1/ 1ページ", "縦"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Page 1/ 1", "Vertical"},
        {QLocale::c(), "Page 1/ 1", "Vertical"},
    };
    FollowHostLanguage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.name().toStdString());
        QLocale::setDefault(c.host);
        EXPECT_EQ(FormatViewString(kStrPageOfPages, 1, 1), c.page);
        // String 505 is checked in both languages alongside the page format.
        EXPECT_EQ(LoadViewString(505), c.vertical);
    }
    // Puts back the system locale and the Japanese language, so tests run after this one start
    // from the state the others expect.
    QLocale::setDefault(QLocale::system());
    SetViewerLanguage(ViewerLanguage::kJapanese);
}

}  // namespace
}  // namespace fv::testing
