// Object identifiers of a form (the identifier map, renumbering, removal),
// the drawing order of a layer, and unique default names.

#include <gtest/gtest.h>

#include "engine/model/form/fv_fed_object.h"
#include "engine/model/form/fv_group.h"
#include "engine/model/objects/fv_box.h"
#include "engine/model/objects/fv_line.h"
#include "engine/model/objects/fv_polygon.h"

namespace fv {
namespace {

// A form of layers holding boxes with the given identifiers.
std::unique_ptr<FvFedObject> FormWithIds(std::initializer_list<std::initializer_list<std::int32_t>> layers) {
    auto form = std::make_unique<FvFedObject>();
    for (const auto& ids : layers) {
        FvLayer* layer = form->AppendLayer(std::make_unique<FvLayer>());
        for (std::int32_t id : ids) layer->AppendObject(std::make_unique<FvBox>())->SeqNo = id;
    }
    return form;
}

std::vector<std::int32_t> Ids(const FvFedObject& form) {
    std::vector<std::int32_t> ids;
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects) ids.push_back(object->SeqNo);
    return ids;
}

void ExpectMapped(const FvFedObject& form) {
    EXPECT_EQ(form.ObjectMap.GetCount(), Ids(form).size());
    for (const auto& layer : form.Layers)
        for (const auto& object : layer->Objects) EXPECT_EQ(form.ObjectMap.Lookup(object->SeqNo), object.get());
}

TEST(ObjectIds, DuplicateTakesTheEntryCountOrTheSmallestFreeId) {
    struct Case {
        std::initializer_list<std::initializer_list<std::int32_t>> layers;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        // The second 5 gets the entry count (2), which is free.
        {{{5, 0}, {5}}, {5, 0, 2}},
        // The entry count (3) is taken: the smallest free identifier (1).
        {{{5, 3, 0}, {5}}, {5, 3, 0, 1}},
        // Several duplicates in the order they were met: count 1 is taken
        // (smallest free 0), then the counts 2 and 3 are free.
        {{{1, 1, 1}, {1}}, {1, 0, 2, 3}},
    };
    for (const Case& c : cases) {
        auto form = FormWithIds(c.layers);
        form->BuildObjectMap(20, true);
        EXPECT_EQ(Ids(*form), c.expected);
        ExpectMapped(*form);
    }
}

TEST(ObjectIds, OldSchemasNumberEachLayerFromZero) {
    auto form = FormWithIds({{40, 41, 42}, {50, 51}, {60}});
    form->BuildObjectMap(3, true);
    EXPECT_EQ(Ids(*form), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    ExpectMapped(*form);

    auto kept = FormWithIds({{40, 41}, {50}});
    kept->BuildObjectMap(4, true);
    EXPECT_EQ(Ids(*kept), (std::vector<std::int32_t>{40, 41, 50}));
}

TEST(ObjectIds, AddToObjectMap) {
    FvFedObject form;
    FvBox first, second, third, fourth;
    first.SeqNo = 9;
    form.AddToObjectMap(first, false);  // an empty map starts at 0
    EXPECT_EQ(first.SeqNo, 0);
    second.SeqNo = 9;
    form.AddToObjectMap(second, false);  // free: kept
    EXPECT_EQ(second.SeqNo, 9);
    third.SeqNo = 9;
    form.AddToObjectMap(third, false);  // taken: the entry count, 2
    EXPECT_EQ(third.SeqNo, 2);
    fourth.SeqNo = 4;
    form.AddToObjectMap(fourth, true);  // a new one asked for: 3
    EXPECT_EQ(fourth.SeqNo, 3);
    EXPECT_EQ(form.ObjectMap.GetCount(), 4u);
}

TEST(ObjectIds, RebuildRenumbersOrKeepsLastOfDuplicates) {
    auto form = FormWithIds({{7, 7}, {3}});
    form->RebuildObjectMap(false);
    EXPECT_EQ(form->ObjectMap.GetCount(), 2u);
    EXPECT_EQ(form->ObjectMap.Lookup(7), form->Layers[0]->Objects[1].get());  // a later duplicate replaces
    form->RebuildObjectMap(true);
    EXPECT_EQ(Ids(*form), (std::vector<std::int32_t>{0, 1, 2}));
    ExpectMapped(*form);
}

TEST(ObjectIds, RemoveObjectUnmapsAndRenumbersDrawingOrder) {
    auto form = FormWithIds({{0, 1, 2, 3}});
    FvLayer* layer = form->Layers[0].get();
    layer->RenumberDrawSeq(false);
    form->RebuildObjectMap(false);

    EXPECT_TRUE(form->RemoveObject(layer->Objects[1].get(), layer, true));
    EXPECT_EQ(form->ObjectMap.Lookup(1), nullptr);
    std::vector<std::int32_t> order;
    for (const auto& o : layer->Objects) order.push_back(o->DrawSeq);
    EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 3}));

    // The last one goes without renumbering; the smallest free id is then 1.
    EXPECT_TRUE(form->RemoveObject(layer->Objects.back().get(), layer, true));
    FvBox added;
    added.SeqNo = 0;
    form->AddToObjectMap(added, false);
    EXPECT_EQ(added.SeqNo, 1);

    FvBox stranger;
    EXPECT_FALSE(form->RemoveObject(&stranger, layer, true));
}

TEST(ObjectIds, RenumberDrawSeqLastOnly) {
    auto form = FormWithIds({{0, 1, 2}});
    FvLayer* layer = form->Layers[0].get();
    for (const auto& o : layer->Objects) o->DrawSeq = 9;
    layer->RenumberDrawSeq(true);
    EXPECT_EQ(layer->Objects[0]->DrawSeq, 9);
    EXPECT_EQ(layer->Objects[2]->DrawSeq, 3);
}

// The name AssignDefaultName gives a new object when the form holds
// objects of these names.
std::string NameAmong(std::initializer_list<const char*> others, std::unique_ptr<FvObject> object, int name_mode = 1,
                      const char* own = "") {
    FvFedObject form;
    FvLayer* layer = form.AppendLayer(std::make_unique<FvLayer>());
    FvLayer* second = form.AppendLayer(std::make_unique<FvLayer>());
    int i = 0;
    for (const char* name : others)
        (i++ % 2 == 0 ? layer : second)->AppendObject(std::make_unique<FvLine>())->Name = name;
    FvObject* added = layer->AppendObject(std::move(object));
    added->NameMode = name_mode;
    added->Name = own;
    added->AssignDefaultName(form);
    return added->Name;
}

TEST(UniqueName, TableOfCases) {
    EXPECT_EQ(NameAmong({"Box1", "Box7", "Boxes"}, std::make_unique<FvBox>()), "Box8");
    EXPECT_EQ(NameAmong({}, std::make_unique<FvBox>()), "Box1");
    EXPECT_EQ(NameAmong({"Line3", "line9"}, std::make_unique<FvLine>()), "Line4");  // bytes compare case
    EXPECT_EQ(NameAmong({"Polygon-5"}, std::make_unique<FvPolygon>()), "Polygon1");
    EXPECT_EQ(NameAmong({"Group2x"}, std::make_unique<FvGroup>()), "Group3");  // atoi reads the leading digits
    EXPECT_EQ(NameAmong({"Text05"}, std::make_unique<FvBox>(), 2, "Text01"), "Text06");
    EXPECT_EQ(NameAmong({"Text12"}, std::make_unique<FvBox>(), 2, "Text9"), "Text13");
    EXPECT_EQ(NameAmong({"Text5"}, std::make_unique<FvBox>(), 2, "Text001"), "Text006");
    EXPECT_EQ(NameAmong({"Box4"}, std::make_unique<FvBox>(), 2, ""), "Box5");  // an empty name takes the base name
    EXPECT_EQ(NameAmong({"Box99999999999"}, std::make_unique<FvBox>()), "Box2147483648");
    // The object's own name does not count.
    EXPECT_EQ(NameAmong({}, std::make_unique<FvBox>(), 2, "Box41"), "Box01");
}

TEST(UniqueName, PlainObjectsKeepTheirName) {
    FvFedObject form;
    FvGraphic graphic;
    graphic.Name = "Keep";
    graphic.AssignDefaultName(form);
    EXPECT_EQ(graphic.Name, "Keep");
}

}  // namespace
}  // namespace fv
