// The collections, layers, enumerator and list cells of an opened form,
// driven through the dispatch interface on the fixture form.

#include <gtest/gtest.h>

#include "engine/automation/cx_form.h"
#include "engine/automation/cx_forms.h"
#include "engine/automation/cx_layer.h"
#include "engine/automation/cx_list_cell.h"
#include "engine/automation/object_error.h"
#include "engine/automation/tests/fixture_support.h"
#include "engine/automation/tests/test_host.h"
#include "engine/model/form/fv_layer.h"
#include "engine/model/objects/fv_list.h"
#include "platform/automation/enum_variant.h"

namespace fv {
namespace {

using platform::automation::Dispatch;
using platform::automation::EnumVariant;
using platform::automation::Ref;
using platform::automation::S_FALSE;
using platform::automation::S_OK;
using platform::automation::Variant;
using testing::ErrorOf;

// The result code every index miss is expected to raise, for Item and FvListCell alike, always
// paired with message kMsgIndexRange.
constexpr std::uint32_t kIndexScode = 0x800A017D;

// Each test owns its TestHost, so the forms it opens live no longer than the test; wrappers kept
// past Close show how objects answer once their form is gone.
class CollectionsTest : public ::testing::Test {
protected:
    // The fixture with some objects renamed first, opened as the control does.
    Ref<CXForm> Open(const std::vector<std::pair<std::string, std::string>>& renames = {}) {
        // The renames are applied to a clone of the fixture's root, which is moved into the host,
        // so the opened form's collections see the renamed objects.
        auto document = testing::LoadFixture();
        std::unique_ptr<FvFedObject> root = document->GetRoot()->Clone();
        for (const auto& [from, to] : renames) testing::FindObject(*root, from)->Name = to;
        return host_.OpenRoot(std::move(root));
    }
    // Item is reached by name through the dispatch interface, as a script would reach it, so one
    // helper serves forms, layers and object collections; a result holding no object comes back as
    // an empty Ref.
    static Ref<Dispatch> Item(const Ref<Dispatch>& collection, const Variant& index) {
        return collection->get("Item", {index}).to_dispatch();
    }
    static std::string NameOf(const Ref<Dispatch>& object) { return object->get("Name").to_string(); }
    // Calls Next for one element at a time until it stops returning S_OK, and collects each
    // element's Name in the order the enumerator yields them.
    static std::vector<std::string> Enumerate(const Variant& enumerator) {
        std::vector<std::string> names;
        EnumVariant* e = enumerator.object()->enumerator();
        Variant element;
        while (e->Next(1, &element, nullptr) == S_OK) names.push_back(NameOf(element.to_dispatch()));
        return names;
    }

    testing::TestHost host_;
};

TEST_F(CollectionsTest, ItemByNameIsExactAndDigitStringsArePositions) {
    // Renaming お客様 to Total and 備考 to total gives two names that differ only in case, and renaming
    // 写真 to 3 gives a name made only of digits.
    Ref<CXForm> form = Open({{"お客様", "Total"}, {"備考", "total"}, {"写真", "3"}});
    Ref<Dispatch> objects = form->get("FvObjects").to_dispatch();
    // Fifteen objects across both layers, so the valid positions are 0 to 14, which is why 15 and
    // "15" miss below.
    EXPECT_EQ(objects->get("Count").to_i4(), 15);
    EXPECT_EQ(NameOf(Item(objects, Variant("Total"))), "Total");
    EXPECT_EQ(NameOf(Item(objects, Variant("total"))), "total");
    // "3" is the fourth object, not the object named 3.
    EXPECT_EQ(NameOf(Item(objects, Variant("3"))), "伝票番号");
    EXPECT_EQ(NameOf(Item(objects, Variant(3.0))), "伝票番号");
    // The host's FvObjects("name") reaches Item through the default member.
    EXPECT_EQ(NameOf(form->get("FvObjects", {Variant("Total")}).to_dispatch()), "Total");

    // Each of these misses raises the index error: a different letter case, an empty name, the
    // first position past the end (as a number or as a digit string), and a negative position.
    for (const Variant& missing : {Variant("TOTAL"), Variant(""), Variant(15), Variant(-1), Variant("15")}) {
        const auto error = ErrorOf([&] { Item(objects, missing); });
        EXPECT_EQ(error.scode, kIndexScode) << missing.to_string();
        EXPECT_EQ(error.message, kMsgIndexRange) << missing.to_string();
    }
    // 1e12 is beyond a 32-bit integer, and the call raises DISP_E_OVERFLOW rather than the index
    // error.
    EXPECT_EQ(ErrorOf([&] { Item(objects, Variant(1e12)); }).scode,
              static_cast<std::uint32_t>(platform::automation::DISP_E_OVERFLOW));

    host_.flags = 32;  // folFlagsNoThrowItem: a miss is nothing
    // With the flag set, a miss returns a VT_DISPATCH Variant holding no object instead of
    // raising, and the layers collection behaves the same way.
    const Variant nothing = objects->get("Item", {Variant("TOTAL")});
    EXPECT_EQ(nothing.type(), platform::automation::VT_DISPATCH);
    EXPECT_FALSE(nothing.to_dispatch());
    EXPECT_FALSE(Item(form->get("FvLayers").to_dispatch(), Variant("無い")));
}

TEST_F(CollectionsTest, DuplicateNamesFindTheLaterLayerInTheFormAndTheirOwnInALayer) {
    // Renaming 行項目 to お客様 leaves two objects of that name, one in layer 0 and one in the layer 升目.
    Ref<CXForm> form = Open({{"行項目", "お客様"}});
    Ref<Dispatch> layers = form->get("FvLayers").to_dispatch();
    Ref<Dispatch> in_form = form->get("FvObjects", {Variant("お客様")}).to_dispatch();
    Ref<Dispatch> first = Item(Item(layers, Variant(0))->get("FvObjects").to_dispatch(), Variant("お客様"));
    Ref<Dispatch> second = Item(Item(layers, Variant("升目"))->get("FvObjects").to_dispatch(), Variant("お客様"));
    // The form-wide lookup resolves the duplicate to the object in 升目, the later layer, while each
    // layer's own collection finds its own object.
    EXPECT_EQ(in_form, second);
    EXPECT_NE(first, second);
    // One wrapper per object, shared by the form's and the layer's collection.
    EXPECT_EQ(Item(form->get("FvObjects").to_dispatch(), Variant(0)),
              Item(Item(layers, Variant(0))->get("FvObjects").to_dispatch(), Variant(0)));
}

TEST_F(CollectionsTest, LayerOrderMovesAndEnumerationsKeepTheirSnapshot) {
    Ref<CXForm> form = Open();
    Ref<Dispatch> layers = form->get("FvLayers").to_dispatch();
    EXPECT_EQ(layers->get("Count").to_i4(), 2);
    // The enumerator is taken before the move; it still yields the old order afterwards, while a
    // fresh _NewEnum yields the new one.
    const Variant before = layers->get("_NewEnum");
    // MoveTop makes layer 0 (本文) drawn last, so positions follow drawing order: 升目 becomes
    // position 0 and 本文 becomes position 1.
    Item(layers, Variant(0))->call("MoveTop");
    EXPECT_EQ(NameOf(Item(layers, Variant(0))), "升目");
    EXPECT_EQ(NameOf(Item(layers, Variant(1))), "本文");
    EXPECT_EQ(Enumerate(before), (std::vector<std::string>{"本文", "升目"}));
    EXPECT_EQ(Enumerate(layers->get("_NewEnum")), (std::vector<std::string>{"升目", "本文"}));
    // The form's objects follow the new layer order.
    EXPECT_EQ(NameOf(Item(form->get("FvObjects").to_dispatch(), Variant(0))), "行項目");
    // The move is recorded under the layer's id with its sequence number.
    EXPECT_EQ(form->Page().LayerValues.GetCount(), 1u);
    Item(layers, Variant(1))->call("MoveTop");  // already drawn last: nothing happens
    EXPECT_EQ(NameOf(Item(layers, Variant(1))), "本文");
    // The move that changed nothing added no record, so LayerValues still holds one.
    EXPECT_EQ(form->Page().LayerValues.GetCount(), 1u);
    // MoveBottom on position 1, which is 本文, brings it back to position 0.
    Item(layers, Variant(1))->call("MoveBottom");
    EXPECT_EQ(NameOf(Item(layers, Variant(0))), "本文");
}

TEST_F(CollectionsTest, EnumeratorNextSkipAndCloneOverObjects) {
    Ref<CXForm> form = Open();
    Ref<Dispatch> objects = Item(form->get("FvLayers").to_dispatch(), Variant(0))->get("FvObjects").to_dispatch();
    const Variant enumerator = objects->get("_NewEnum");
    EnumVariant* e = enumerator.object()->enumerator();
    ASSERT_NE(e, nullptr);
    Variant out[20];
    std::uint32_t fetched = 0;
    // Skipping 12 leaves two elements, so a Next asking for 20 returns S_FALSE with fetched at 2;
    // this means layer 0 holds 14 objects.
    EXPECT_EQ(e->Skip(12), S_OK);
    Ref<EnumVariant> clone;
    // The clone is made after the skip, so it starts at the same position: its first element,
    // PDF子, is the one e fetches first, and e's later Next does not move the clone.
    ASSERT_EQ(e->Clone(&clone), S_OK);
    EXPECT_EQ(e->Next(20, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(NameOf(out[1].to_dispatch()), "QR1");
    EXPECT_EQ(clone->Next(1, out, &fetched), S_OK);
    EXPECT_EQ(NameOf(out[0].to_dispatch()), "PDF子");
}

TEST_F(CollectionsTest, LayerMembersRecordTheirChanges) {
    Ref<CXForm> form = Open();
    Ref<Dispatch> grid = Item(form->get("FvLayers").to_dispatch(), Variant("升目"));
    EXPECT_EQ(grid->get("LayerMode").to_i4(), 1);
    EXPECT_EQ(Item(form->get("FvLayers").to_dispatch(), Variant(0))->get("LayerMode").to_i4(), 0);
    EXPECT_EQ(grid->get("GridSpacingX").to_i4(), 254);  // 0.1 inch in hundredths of a millimetre
    EXPECT_EQ(grid->get("GridSpacingY").to_i4(), 423);
    EXPECT_EQ(grid->get("PrintDpiX").to_i4(), 600);
    EXPECT_TRUE(grid->get("VisibleAtDesign").to_bool());

    // DrawSeq is the layer's id in the LayerValues keys; each change is recorded under {id, member
    // number, 0, 0}, with 74 for VisibleAtPrint and 2 for BackColor, as the lookups below expect.
    const std::int32_t id = static_cast<CXLayer*>(grid.get())->Layer()->DrawSeq;
    grid->put("VisibleAtPrint", Variant(false));
    grid->put("BackColor", Variant(static_cast<std::int32_t>(0x80000008)));  // window text colour
    EXPECT_FALSE(grid->get("VisibleAtPrint").to_bool());
    // The system colour 0x80000008 is stored as the colour it resolves to, so it reads back as
    // 0x000000.
    EXPECT_EQ(grid->get("BackColor").to_i4(), 0x000000);
    ASSERT_NE(form->Page().LayerValues.Lookup({id, 74, 0, 0}), nullptr);
    ASSERT_NE(form->Page().LayerValues.Lookup({id, 2, 0, 0}), nullptr);

    // Shifts are given in the host unit: -100 hundredths of a millimetre is -1 mm, recorded as
    // about -56693 form units, so one millimetre is about 56693 units.
    grid->call("ShiftPosition", {Variant(-100), Variant(50)});  // Flags may be left out
    const CFieldValue* x = form->Page().LayerValues.Lookup({id, 1515, 0, 0});
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(std::get<std::int32_t>(x->Change->value), -56693, 1);  // -1 mm
    const std::size_t recorded = form->Page().LayerValues.GetCount();

    // Refused: nothing changes.
    EXPECT_EQ(ErrorOf([&] {
                  // A Y shift of 1e9 hundredths of a millimetre is refused as a length with
                  // kMsgLength.
                  grid->call("ShiftPosition", {Variant(0), Variant(1e9), Variant(0)});
              }).message,
              kMsgLength);
    // 0x80000040 is refused with E_INVALIDARG, where 0x80000008 was accepted above.
    EXPECT_EQ(ErrorOf([&] { grid->put("BackColor", Variant(static_cast<std::int32_t>(0x80000040))); }).scode,
              static_cast<std::uint32_t>(platform::automation::E_INVALIDARG));
    // Name and GridSpacingX can be read on a layer but not set; both puts raise 0x800A017F.
    EXPECT_EQ(ErrorOf([&] { grid->put("Name", Variant("x")); }).scode, 0x800A017Fu);
    EXPECT_EQ(ErrorOf([&] { grid->put("GridSpacingX", Variant(1)); }).scode, 0x800A017Fu);
    EXPECT_EQ(form->Page().LayerValues.GetCount(), recorded);
}

TEST_F(CollectionsTest, ClosedAndDetachedWrappers) {
    Ref<CXForm> form = Open();
    Ref<Dispatch> layer = Item(form->get("FvLayers").to_dispatch(), Variant(0));
    Ref<Dispatch> objects = form->get("FvObjects").to_dispatch();
    // Close drops the model but leaves the wrappers alive, and a member call on the kept layer
    // then raises 0x800A03E8 with kMsgFormClosed.
    form->call("Close");
    const auto closed = ErrorOf([&] { layer->get("Name"); });
    EXPECT_EQ(closed.scode, 0x800A03E8u);
    EXPECT_EQ(closed.message, kMsgFormClosed);
    // The model is gone: the collection kept by the host finds nothing.
    EXPECT_FALSE(Item(objects, Variant(0)));
    // Count still answers 15 after Close, even though Item finds nothing.
    EXPECT_EQ(objects->get("Count").to_i4(), 15);

    Ref<CXForm> other = Open();
    Ref<Dispatch> orphan = Item(other->get("FvLayers").to_dispatch(), Variant(0));
    other->call("Close");
    other.reset();  // the form and its collections are gone; the host still holds the layer
    const auto detached = ErrorOf([&] { orphan->get("Name"); });
    // Once the form object itself is released, the same call raises a different code, 0x800A03E9
    // with kMsgDetached, so a closed form is told apart from one that is gone.
    EXPECT_EQ(detached.scode, 0x800A03E9u);
    EXPECT_EQ(detached.message, kMsgDetached);
}

// A host may hold any wrapper longer than the form: each then answers
// message 20017 (or nothing, for a collection's Item) instead of reaching
// into a form that is gone.
TEST_F(CollectionsTest, WrappersHeldPastTheirFormAreDetached) {
    Ref<CXForm> form = Open();
    Ref<Dispatch> layers = form->get("FvLayers").to_dispatch();
    Ref<Dispatch> objects = form->get("FvObjects").to_dispatch();
    Ref<Dispatch> layer_objects = Item(layers, Variant(0))->get("FvObjects").to_dispatch();
    Ref<Dispatch> field = Item(objects, Variant("お客様"));
    Ref<Dispatch> list = Item(objects, Variant("明細"));
    Ref<Dispatch> cell = list->get("FvListCell", {Variant(0), Variant(0)}).to_dispatch();
    // The list wrapper is released before the form, so afterwards the cell is held only by this
    // test.
    list.reset();
    form->call("Close");
    form.reset();

    for (const Ref<Dispatch>& collection : {layers, objects, layer_objects}) {
        EXPECT_FALSE(Item(collection, Variant(0)));
        EXPECT_FALSE(Item(collection, Variant("お客様")));
    }
    EXPECT_EQ(ErrorOf([&] { field->get("Text"); }).message, kMsgDetached);
    EXPECT_EQ(ErrorOf([&] { cell->put("Text", Variant("Rose")); }).message, kMsgDetached);
    EXPECT_EQ(ErrorOf([&] { cell->get("BackColor"); }).message, kMsgDetached);
    // Column still answers 0 after the form is gone, while Text and BackColor raise kMsgDetached.
    EXPECT_EQ(cell->get("Column").to_i4(), 0);
}

TEST_F(CollectionsTest, FormsCollectionByNameAndPositionClosesWhatIsLeft) {
    Ref<CXForm> first = Open();
    Ref<CXForm> second = Open();
    {
        // The collection lives in its own scope, so leaving the scope destroys it while both forms
        // are still referenced by this test.
        auto forms = platform::automation::make_ref<CXForms>(&host_);
        forms->Add(first);
        forms->Add(second);
        EXPECT_EQ(forms->get("Count").to_i4(), 2);
        EXPECT_EQ(Item(forms, Variant(1)), Ref<Dispatch>(second));
        // Both forms come from the same fixture, so a lookup by name finds the one added first;
        // 自動化 alone misses, because names must match whole.
        EXPECT_EQ(Item(forms, Variant("自動化見本")), Ref<Dispatch>(first));
        EXPECT_EQ(ErrorOf([&] { Item(forms, Variant("自動化")); }).message, kMsgIndexRange);
        EXPECT_EQ(Enumerate(forms->get("_NewEnum")).size(), 2u);
        // Remove answers true only while the form is in the collection; a second Remove of the
        // same form answers false.
        EXPECT_TRUE(forms->Remove(*first));
        EXPECT_FALSE(forms->Remove(*first));
    }
    // Destroying the collection closed the form it still held.
    EXPECT_TRUE(first->IsOpen());
    // Only second was still in the collection when the collection was destroyed, so only second is
    // closed.
    EXPECT_FALSE(second->IsOpen());
}

// A cell of the list 明細: data cells with formats "XXXXXXXXXX" and "ZZZ,ZZ9".
TEST_F(CollectionsTest, ListCellsRecordUnderTheListAndFollowTheListsValues) {
    Ref<CXForm> form = Open();
    Ref<Dispatch> list = form->get("FvObjects", {Variant("明細")}).to_dispatch();
    // The list's SeqNo is the id that list-wide changes, and cell text changes, are recorded under
    // in ObjectValues.
    const std::int32_t list_id = testing::FindObject(*form->Root(), "明細")->SeqNo;
    Ref<Dispatch> cell = list->get("FvListCell", {Variant(0), Variant(0)}).to_dispatch();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->get("Column").to_i4(), 0);
    EXPECT_EQ(cell->get("Row").to_i4(), 0);

    cell->put("Text", Variant("Rose"));
    EXPECT_EQ(list->get("ListText", {Variant(0), Variant(0)}), Variant("Rose"));
    EXPECT_EQ(cell->get("Text"), Variant("Rose"));
    // A cell's text is recorded under the list's id rather than the cell's own, as
    // column:row:text, here 0:0:Rose.
    const CFieldValue* text = form->Page().ObjectValues.Lookup({list_id, 125, 0, 0});
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::get<std::string>(text->Change->value), "0:0:Rose");

    // A value the cell's format cannot show is refused; nothing changes.
    Ref<Dispatch> amount = list->get("FvListCell", {Variant(1), Variant(1)}).to_dispatch();
    // Under this format the refused value adds no record, while 1200.0 is accepted, reads back as
    // 1200 and adds exactly one.
    amount->put("Format", Variant("ZZZZZ9"));
    const std::size_t recorded = form->Page().ObjectValues.GetCount();
    EXPECT_EQ(ErrorOf([&] { amount->put("Text", Variant("abc")); }).message, kMsgText);
    amount->put("Text", Variant(1200.0));
    EXPECT_EQ(amount->get("Text"), Variant("1200"));
    EXPECT_EQ(form->Page().ObjectValues.GetCount(), recorded + 1);

    // A value set on the whole list replaces what single cells set.
    const std::int32_t cell_id = static_cast<CXListCell*>(amount.get())->Cell()->SeqNo;
    amount->put("FillColor", Variant(0x00FF00));
    ASSERT_NE(form->Page().ObjectValues.Lookup({cell_id, 7, 0, 0}), nullptr);
    list->put("FillColor", Variant(0x0000FF));
    EXPECT_EQ(form->Page().ObjectValues.Lookup({cell_id, 7, 0, 0}), nullptr);
    EXPECT_NE(form->Page().ObjectValues.Lookup({list_id, 7, 0, 0}), nullptr);
    EXPECT_EQ(amount->get("FillColor").to_i4(), 0x0000FF);
}

// A list whose file stores no cell at a position (a damaged file): the
// cell there is refused as a cell beyond the list is, never handed out as
// nothing; the cells the file holds still serve.
TEST_F(CollectionsTest, AListCellTheFileLacksIsRefusedAsOneBeyondTheList) {
    Ref<CXForm> form = host_.OpenForm(testing::ListGapFormPath());
    Ref<Dispatch> list = form->get("FvObjects", {Variant("明細")}).to_dispatch();
    const std::pair<int, int> refused[] = {{1, 1}, {2, 0}};  // lacking, beyond
    // Column 1 row 1 is missing from the file and column 2 lies past the list; both raise the same
    // index error.
    for (const auto& [column, row] : refused) {
        SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
        const auto error = ErrorOf([&] { list->get("FvListCell", {Variant(column), Variant(row)}); });
        EXPECT_EQ(error.scode, kIndexScode);
        EXPECT_EQ(error.message, kMsgIndexRange);
    }
    // The cell the file does hold at column 0, row 1 still gives a wrapper whose changes read
    // back.
    Ref<Dispatch> cell = list->get("FvListCell", {Variant(0), Variant(1)}).to_dispatch();
    ASSERT_TRUE(cell);
    cell->put("FillColor", Variant(0x00FF00));
    EXPECT_EQ(cell->get("FillColor").to_i4(), 0x00FF00);
}

TEST_F(CollectionsTest, ListCellMembersRefuseBadValuesAndChangeNothing) {
    Ref<CXForm> form = Open();
    Ref<Dispatch> list = form->get("FvObjects", {Variant("明細")}).to_dispatch();
    Ref<Dispatch> cell = list->get("FvListCell", {Variant(1), Variant(0)}).to_dispatch();
    struct Refusal {
        const char* member;
        Variant value;
        std::uint32_t scode;
        std::uint32_t message;
    };
    // Width, StartX and Comma are refused on a cell with 0x800A017F and no message. Bad values of
    // the other members raise 0x800A017C with a message for that member. A text colour given as a
    // string fails conversion with DISP_E_TYPEMISMATCH.
    const Refusal refusals[] = {
        {"Width", Variant(10), 0x800A017F, 0},
        {"StartX", Variant(10), 0x800A017F, 0},
        {"Comma", Variant(true), 0x800A017F, 0},
        {"Format", Variant("@@@("), 0x800A017C, kMsgFormatMask},
        {"Format", Variant(""), 0x800A017C, kMsgFormatMask},
        {"ReplaceCharacter", Variant("＊"), 0x800A017C, kMsgReplaceCharacter},
        {"ReplaceCharacter", Variant("**"), 0x800A017C, kMsgReplaceCharacter},
        {"FillPattern", Variant(36), 0x800A017C, kMsgFillPattern},
        {"Angle", Variant(1), 0x800A017C, kMsgAngle},
        {"Alignment", Variant(4), 0x800A017C, kMsgAlignment},
        {"VerticalAlignment", Variant(3), 0x800A017C, kMsgVerticalAlignment},
        {"UnderLine", Variant(8), 0x800A017C, kMsgDecorateLine},
        {"DeleteLine", Variant(-1), 0x800A017C, kMsgDecorateLine},
        {"TextEffects", Variant(6), 0x800A017C, kMsgTextEffects},
        {"ZenFontHeight", Variant(0), 0x800A017C, kMsgFontSize},
        {"HanFontWidth", Variant(-1), 0x800A017C, kMsgFontSize},
        {"MarginTop", Variant(-1), 0x800A017C, kMsgLength},
        {"MarginLeft", Variant(1e9), 0x800A017C, kMsgLength},
        {"ZenFontName", Variant("無い書体"), 0x800A017C, kMsgBadFontName},
        {"TextColor", Variant("赤"), static_cast<std::uint32_t>(platform::automation::DISP_E_TYPEMISMATCH), 0},
    };
    for (const Refusal& r : refusals) {
        const std::size_t recorded = form->Page().ObjectValues.GetCount();
        // For 0x800A017F refusals no earlier value is read and the after check is skipped; for the
        // others, the value read before the refused put must still be read after it.
        const Variant before = r.scode == 0x800A017F ? Variant() : cell->get(r.member);
        const auto error = ErrorOf([&] { cell->put(r.member, r.value); });
        EXPECT_EQ(error.scode, r.scode) << r.member;
        if (r.message) {
            EXPECT_EQ(error.message, r.message) << r.member;
        }
        EXPECT_EQ(form->Page().ObjectValues.GetCount(), recorded) << r.member;
        if (r.scode != 0x800A017F) {
            EXPECT_EQ(cell->get(r.member), before) << r.member;
        }
    }
}

TEST_F(CollectionsTest, ListCellMembersRoundTripInTheHostsUnit) {
    Ref<CXForm> form = Open();
    Ref<Dispatch> cell = form->get("FvObjects", {Variant("明細")})
                             .to_dispatch()
                             ->get("FvListCell", {Variant(1), Variant(1)})
                             .to_dispatch();
    const std::pair<const char*, Variant> values[] = {
        {"Transparent", Variant(false)},     {"BackColor", Variant(0x123456)},
        {"FillPattern", Variant(14)},        {"Angle", Variant(-2)},
        {"Alignment", Variant(3)},           {"Format", Variant("ZZZZ9")},
        {"ReplaceCharacter", Variant("*")},  {"ZenFontName", Variant("ＭＳ ゴシック")},
        {"ZenFontHeight", Variant(353)},     {"HanFontWidth", Variant(0)},
        {"HanCharacterPitch", Variant(100)}, {"Bold", Variant(true)},
        {"Italic", Variant(true)},           {"TextColor", Variant(0x0000FF)},
        {"MarginRight", Variant(50)},        {"Reverse", Variant(true)},
        {"AfterString", Variant("円")},      {"BeforeString", Variant("¥")},
        {"UnderLine", Variant(6)},           {"DeleteLineColor", Variant(0xFF)},
        {"VerticalAlignment", Variant(2)},   {"TextEffects", Variant(3)},
    };
    // Each value is put, read back and compared as text. Angle -2 and HanFontWidth 0 are accepted
    // here, while Angle 1 and ZenFontHeight 0 are refused in the previous test.
    for (const auto& [member, value] : values) {
        cell->put(member, value);
        EXPECT_EQ(cell->get(member).to_string(), value.to_string()) << member;
    }
    // Positions read in the host's unit.
    EXPECT_EQ(cell->get("StartY").to_i4(), 1517);  // 860000 form units in hundredths of a millimetre
}

}  // namespace
}  // namespace fv
