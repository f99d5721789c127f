/*
 * Tests member dispatch through a table built with TableBuilder. Sheet and Book declare getters,
 * setters and methods under ids and names. The tests reach them by name (get, put, call) and by id
 * (invoke, invoke_hr), and check argument conversion, missing optional arguments, default members,
 * error codes and exception info, enumeration and reference counts. Errors raised inside a member
 * reach the throwing calls as AutomationError and reach invoke_hr as the returned HRESULT plus
 * ExceptionInfo.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/automation/dispatch_binding.h"
#include "platform/automation/enum_variant.h"

using namespace platform::automation;

namespace {

HRESULT code_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const AutomationError& e) {
        return e.code();
    }
    return S_OK;
}

// A small collection of named cells: a default member, a parameterised
// property, a method with an optional argument, an alias and a read-only
// member, declared as a host would see them.
class Sheet : public Dispatch {
public:
    std::int32_t GetCount() const { return static_cast<std::int32_t>(cells_.size()); }
    std::string GetName() const { return name_; }
    void SetName(const std::string& name) {
        // Carries its own code, description and help context, which the tests expect to arrive
        // unchanged both by a direct call and through invoke_hr.
        if (name.empty()) throw AutomationError(ctl_error(380), "empty name", 20003);
        name_ = name;
    }
    Variant GetCell(std::int32_t column, std::int32_t row) const {
        // A cell never written reads as an empty Variant.
        auto it = cells_.find({column, row});
        return it == cells_.end() ? Variant() : it->second;
    }
    void SetCell(std::int32_t column, std::int32_t row, Variant value) { cells_[{column, row}] = std::move(value); }
    // Taking a Variant lets an omitted argument arrive as missing. from_column is then 0, which
    // clears every cell with a non-negative column.
    std::int32_t Clear(Variant from) {
        const std::int32_t from_column = from.is_missing() ? 0 : from.to_i4();
        std::int32_t cleared = 0;
        // erase returns the next iterator, so the loop advances only when nothing was erased.
        for (auto it = cells_.begin(); it != cells_.end();) {
            if (it->first.first >= from_column) {
                it = cells_.erase(it);
                ++cleared;
            } else {
                ++it;
            }
        }
        return cleared;
    }
    // The default member: Sheet(i) reads the cell at column i, row 0.
    Variant GetItem(Variant index) const { return GetCell(index.to_i4(), 0); }
    Ref<Object> NewEnum() const {
        std::vector<Variant> all;
        // Copies the values in key order into a new vector, so the enumerator does not see later
        // changes to the sheet.
        for (const auto& [key, value] : cells_) all.push_back(value);
        return EnumVariant::create(std::move(all));
    }
    Variant GetNewEnum() const { return Variant::unknown(NewEnum()); }

    const DispatchTable& dispatch_table() const override {
        // Built once on first use and shared by every Sheet. Cells is an alias for id 3, so it
        // reaches the same getter and setter as Cell.
        static const DispatchTable table = TableBuilder<Sheet>()
                                               .property(DISPID_VALUE, "Item", &Sheet::GetItem)
                                               .property(1, "Count", &Sheet::GetCount)
                                               .property(2, "Name", &Sheet::GetName, &Sheet::SetName)
                                               .property(3, "Cell", &Sheet::GetCell, &Sheet::SetCell)
                                               .method(4, "Clear", &Sheet::Clear)
                                               .property(DISPID_NEWENUM, "_NewEnum", &Sheet::GetNewEnum)
                                               .alias("Cells", 3)
                                               .build();
        return table;
    }

private:
    std::string name_ = "Sheet1";
    std::map<std::pair<std::int32_t, std::int32_t>, Variant> cells_;
};

class Book : public Dispatch {
public:
    Book() : sheet_(make_ref<Sheet>()) {}
    Ref<Sheet> GetSheet() const { return sheet_; }
    const DispatchTable& dispatch_table() const override {
        static const DispatchTable table = TableBuilder<Book>().property(1, "Sheet", &Book::GetSheet).build();
        return table;
    }

private:
    Ref<Sheet> sheet_;
};

TEST(Dispatch, NamesAndIdsAndAliases) {
    auto sheet = make_ref<Sheet>();
    // Names are matched without regard to case.
    EXPECT_EQ(sheet->id_of_name("count"), 1);
    EXPECT_EQ(sheet->id_of_name("CELL"), 3);
    EXPECT_EQ(sheet->id_of_name("Cells"), 3);
    EXPECT_EQ(sheet->id_of_name("_NewEnum"), DISPID_NEWENUM);
    // A prefix of a name does not match.
    EXPECT_EQ(code_of([&] { sheet->id_of_name("Cel"); }), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(code_of([&] { sheet->invoke(99, DISPATCH_PROPERTYGET); }), DISP_E_MEMBERNOTFOUND);
}

TEST(Dispatch, ParameterisedPropertyByNameAndById) {
    auto sheet = make_ref<Sheet>();
    // Arguments are converted to the member's parameter types: "3" becomes row 3 here, and 2.0
    // reads back as column 2 below.
    sheet->put("Cell", {Variant(2), Variant("3")}, Variant("東京"));
    const Variant index[] = {Variant(2.0), Variant(3)};
    EXPECT_EQ(sheet->invoke(3, DISPATCH_PROPERTYGET, index), Variant("東京"));
    EXPECT_EQ(sheet->get("Cells", {Variant(2), Variant(3)}), Variant("東京"));
    EXPECT_EQ(sheet->get("Count"), Variant(1));
    // One index short of a two-index property gives DISP_E_PARAMNOTOPTIONAL, while an extra
    // argument to Count gives DISP_E_BADPARAMCOUNT.
    EXPECT_EQ(code_of([&] { sheet->get("Cell", {Variant(2)}); }), DISP_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(code_of([&] { sheet->get("Count", {Variant(2)}); }), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(code_of([&] { sheet->get("Cell", {Variant("x"), Variant(1)}); }), DISP_E_TYPEMISMATCH);
}

TEST(Dispatch, OptionalArgumentsArriveAsMissing) {
    auto sheet = make_ref<Sheet>();
    sheet->put("Cell", {Variant(0), Variant(0)}, Variant(1));
    sheet->put("Cell", {Variant(5), Variant(0)}, Variant(2));
    // Cells sit at columns 0 and 5. Clear(3) removes only column 5 and returns 1; Clear() then
    // starts at column 0 and removes the other, also 1, leaving none.
    EXPECT_EQ(sheet->call("Clear", {Variant(3)}), Variant(1));
    EXPECT_EQ(sheet->call("Clear"), Variant(1));
    EXPECT_EQ(sheet->get("Count"), Variant(0));
}

TEST(Dispatch, PutOnAReadOnlyMemberIsRefusedWithItsCode) {
    auto sheet = make_ref<Sheet>();
    const Variant value(5);
    // Count has a getter only, so a put is refused.
    EXPECT_EQ(code_of([&] { sheet->put("Count", value); }), CTL_E_SETNOTSUPPORTED);
    Variant result;
    ExceptionInfo info;
    // invoke_hr returns the code instead of throwing and fills the ExceptionInfo.
    EXPECT_EQ(sheet->invoke_hr(1, DISPATCH_PROPERTYPUT, std::span<const Variant>(&value, 1), &result, &info),
              CTL_E_SETNOTSUPPORTED);
    EXPECT_EQ(info.code, CTL_E_SETNOTSUPPORTED);
    EXPECT_FALSE(info.description.empty());
    // A method cannot be assigned either, nor a put carry no value.
    EXPECT_EQ(code_of([&] { sheet->invoke(4, DISPATCH_PROPERTYPUT, std::span<const Variant>(&value, 1)); }),
              DISP_E_MEMBERNOTFOUND);
    // A property put with no value to assign.
    EXPECT_EQ(code_of([&] { sheet->invoke(2, DISPATCH_PROPERTYPUT); }), DISP_E_PARAMNOTOPTIONAL);
}

TEST(Dispatch, MemberErrorsReachBothRoadsAlike) {
    auto sheet = make_ref<Sheet>();
    try {
        sheet->SetName("");
        FAIL();
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.code(), ctl_error(380));
        EXPECT_EQ(e.help_context(), 20003);
    }
    const Variant empty("");
    ExceptionInfo info;
    // A null result pointer is accepted for a put.
    EXPECT_EQ(sheet->invoke_hr(2, DISPATCH_PROPERTYPUT, std::span<const Variant>(&empty, 1), nullptr, &info),
              ctl_error(380));
    EXPECT_EQ(info.description, "empty name");
    EXPECT_EQ(info.help_context, 20003);
    // The failed put left the name as it was.
    EXPECT_EQ(sheet->get("Name"), Variant("Sheet1"));
}

TEST(Dispatch, DefaultMemberAndObjectResults) {
    auto book = make_ref<Book>();
    Ref<Dispatch> sheet = book->get("Sheet").to_dispatch();
    ASSERT_TRUE(sheet);
    sheet->put("Cell", {Variant(1), Variant(0)}, Variant(42));
    // Sheet(1) is Sheet.Item(1), the default member of the sheet.
    EXPECT_EQ(book->get("Sheet", {Variant(1)}), Variant(42));
    // An object in a numeric context converts through its default member;
    // Item's index is an optional Variant, so it arrives as missing.
    Variant item = Variant(sheet);
    // The missing index reaches to_i4, which refuses a missing Variant with DISP_E_TYPEMISMATCH,
    // and that code surfaces from the conversion.
    EXPECT_EQ(code_of([&] { (void)item.to_i4(); }), DISP_E_TYPEMISMATCH);
}

TEST(Dispatch, NewEnumWalksASnapshot) {
    auto sheet = make_ref<Sheet>();
    sheet->put("Cell", {Variant(0), Variant(0)}, Variant("a"));
    sheet->put("Cell", {Variant(1), Variant(0)}, Variant("b"));
    Variant unknown = sheet->invoke(DISPID_NEWENUM, DISPATCH_PROPERTYGET);
    ASSERT_EQ(unknown.type(), VT_UNKNOWN);
    // enumerator() gives the EnumVariant behind the object, or null for an object that is not one.
    EnumVariant* e = unknown.object()->enumerator();
    ASSERT_NE(e, nullptr);
    sheet->call("Clear");  // the snapshot keeps the members it was made with
    Variant out[3];
    std::uint32_t fetched = 0;
    // Asking for 3 when 2 remain fetches 2 and returns S_FALSE.
    EXPECT_EQ(e->Next(3, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(out[0], Variant("a"));
    EXPECT_EQ(out[1], Variant("b"));
}

TEST(Dispatch, AnObjectWithoutReferencesSurvivesACall) {
    // A call must not leave the object depending on a reference count that would delete a stack
    // object.
    Sheet sheet;  // on the stack: no reference is ever taken
    EXPECT_EQ(sheet.get("Name"), Variant("Sheet1"));
    sheet.put("Name", Variant("Sheet2"));
    EXPECT_EQ(sheet.GetName(), "Sheet2");
    // Dispatching took no lasting reference.
    EXPECT_EQ(sheet.ref_count(), 0u);
}

TEST(Dispatch, ObjectsLiveWhileReferenced) {
    Ref<Dispatch> sheet;
    {
        auto book = make_ref<Book>();
        sheet = book->get("Sheet").to_dispatch();
        // Reading Sheet added no lasting reference to the book.
        EXPECT_EQ(book->ref_count(), 1u);
    }
    // The sheet outlives its book: the returned Ref keeps its own reference, and the book's
    // reference ended with the book.
    EXPECT_EQ(sheet->ref_count(), 1u);
    EXPECT_EQ(sheet->get("Name"), Variant("Sheet1"));
}

}  // namespace
