/*
 * Tests the user-header automation object. Whether a document is open comes from a callback given
 * at construction. Flags can be read and set without a document, but only to 0 or 1, and cannot be
 * changed once a document is open. The other members raise an error until a document is open.
 * WriteTo and ReadFrom copy the values into and out of document header records, and only the spool
 * manager record exchanges the create date.
 */
#include <gtest/gtest.h>

#include "engine/automation/cx_user_header.h"
#include "engine/document/records/doc_user_header.h"
#include "platform/automation/automation_error.h"

namespace {

using namespace fv;
using platform::automation::AutomationError;
using platform::automation::Ref;
using platform::automation::Variant;

// Records what a call raised. When nothing was raised, code stays 0 and text stays empty.
struct Raised {
    std::uint32_t code = 0;
    std::string text;
};

// Turns only an AutomationError into a Raised; any other exception goes on to the test.
Raised Raise(const std::function<void()>& f) {
    try {
        f();
    } catch (const AutomationError& e) {
        return {static_cast<std::uint32_t>(e.code()), e.description()};
    }
    return {};
}

class UserHeader : public ::testing::Test {
protected:
    bool document_open = false;
    // The callback captures this, so when a test flips document_open the header sees the new state
    // on its next call.
    Ref<CXUserHeader> header = platform::automation::make_ref<CXUserHeader>([this] { return document_open; });
};

TEST_F(UserHeader, MembersNeedAnOpenDocument) {
    EXPECT_EQ(header->get("Flags"), Variant(0));
    for (const char* name : {"Customer", "CustomerKana", "DocumentID", "DocumentKana", "Notes", "CreateDate"}) {
        const Raised r = Raise([&] { header->get(name); });
        EXPECT_EQ(r.code, 0x800A017Cu) << name;
        EXPECT_EQ(r.text, "有効なﾌﾟﾛﾊﾟﾃｨではありません。") << name;
        EXPECT_EQ(Raise([&] { header->put(name, Variant("x")); }).code, 0x800A017Cu) << name;
    }
    // The type library's name for dispid 5 is not bound.
    EXPECT_THROW(header->id_of_name("DocumentNameKana"), AutomationError);
}

TEST_F(UserHeader, FlagsOnlyZeroOrOneAndOnlyOutsideADocument) {
    // The value 2 is outside 0 and 1, so it is refused with the UserHeader value message.
    Raised r = Raise([&] { header->put("Flags", Variant(2)); });
    EXPECT_EQ(r.code, 0x800A017Cu);
    EXPECT_EQ(r.text, "値が不正です。(UserHeader)");
    header->put("Flags", Variant(1));
    document_open = true;
    r = Raise([&] { header->put("Flags", Variant(0)); });
    EXPECT_EQ(r.text, "ﾕｰｻﾞ定義ﾍｯﾀﾞﾌﾗｸﾞは変更できません。");
    // The refused change leaves Flags at the 1 that was set while no document was open.
    EXPECT_EQ(header->Flags(), 1);
}

TEST_F(UserHeader, ValuesReachASpoolManagerHeaderOnly) {
    document_open = true;
    header->put("Customer", Variant("山田花店"));
    header->put("CustomerKana", Variant("ﾔﾏﾀﾞﾊﾅﾃﾝ"));
    header->put("DocumentID", Variant(12345));
    header->put("DocumentKana", Variant("ﾃﾞﾝﾋﾟｮｳ"));
    header->put("Notes", Variant("至急"));
    header->put("CreateDate", Variant("2026/12/12 09:30:00"));
    // DocumentID is written as a number but reads back as the text "12345".
    EXPECT_EQ(header->get("DocumentID"), Variant("12345"));
    // A character code page 932 lacks is kept as its stand-in.
    header->put("Notes", Variant("至急\U0001F338"));
    EXPECT_EQ(header->Notes(), "至急?");

    // WriteTo fills the record and, for a spool manager header only, writes the create date into
    // the double it is given.
    CSpoolDocUserHeader spool;
    double created = 1.0;
    header->WriteTo(spool, created);
    EXPECT_EQ(spool.Customer, "山田花店");
    EXPECT_EQ(spool.CustomerKana, "ﾔﾏﾀﾞﾊﾅﾃﾝ");
    EXPECT_EQ(spool.DocumentID, "12345");
    EXPECT_EQ(spool.DocumentNameKana, "ﾃﾞﾝﾋﾟｮｳ");
    EXPECT_EQ(spool.Notes, "至急?");
    EXPECT_DOUBLE_EQ(created, header->CreateDate().to_date());

    CDocUserHeader normal;
    double untouched = 1.0;
    header->WriteTo(normal, untouched);
    // A plain CDocUserHeader gets no create date, so the double keeps its 1.0.
    EXPECT_EQ(untouched, 1.0);

    auto other = platform::automation::make_ref<CXUserHeader>([] { return true; });
    other->ReadFrom(spool);
    EXPECT_EQ(other->Customer(), "山田花店");
    EXPECT_EQ(other->DocumentKana(), "ﾃﾞﾝﾋﾟｮｳ");
    EXPECT_EQ(other->CreateDate().to_date(), 0.0);  // the create date is not read back
}

}  // namespace
