#pragma once
// FvField: what the data field (FvData) and the text field (FvTextField)
// share. A field is a text whose text is supplied when a page is filled:
// the host addresses it by FieldNumber or by name and sets its Value; URL
// names where its data can be fetched, Expire when fetched data runs out.
// Both classes add the same members to FvText, store the same record and
// copy alike; they differ in the codes they offer and in how they show
// their value.
//
// Record (shared body, inside the class's own chunk when tagged): the FvText
// part (a nested chunk when tagged), a version (10 in the legacy save mode,
// else 21; absent below object schema 10, then 10), FieldNumber; from
// version 21 on URL and the 8 bytes of Expire. Value is never stored: a
// loaded field starts empty.

#include <cstdint>
#include <string>

#include "engine/model/objects/fv_text.h"

namespace fv {

class FvField : public FvText {
public:
    ~FvField() override;

    void Serialize(CArchive& ar) override;
    std::int32_t GetFieldNumber() const override { return FieldNumber; }
    void SetFieldNumber(std::int32_t number) override { FieldNumber = number; }
    bool IsField() const override { return true; }
    // False when the text equals Value byte for byte; else Value takes it.
    bool SetValue(const std::string& value) override;

    // FieldNumber, Value and URL, then the FvText members. Expire is not
    // copied: a copy fetches its data anew.
    void CopyFrom(const FvField& source);
    using FvText::CopyFrom;

    std::int32_t FieldNumber = 0;  // 122
    std::string Value;             // 1001, the text printed
    std::string URL;               // 200
    std::int64_t Expire = 0;       // ms since 1970; stored as its 8 bytes

protected:
    explicit FvField(std::int32_t seq_no);

    // The codes both fields add to FvText's (36, 37, 38, 96, 97, 104, 122,
    // 200, 1001); false for any other code.
    bool ApplyFieldChange(std::uint16_t code, const PropertyValue& value, CChangeDataList* records);
    // 200 URL and 1001 Value as texts, 122 FieldNumber as a long; false for
    // any other code.
    bool GetFieldPropertyPtr(std::uint16_t code, const void*& value, int& type) const;
};

}  // namespace fv
