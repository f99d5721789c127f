#pragma once
// Helpers of the interchange-stream tests: a big-endian byte builder for
// hand-made streams, writing and reading through archives in memory, and a
// fixture with a fixed clock, a fixed time zone (UTC+9, no daylight saving)
// and a private registry.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/app_exception.h"
#include "engine/model/form/fv_fed_object.h"
#include "engine/model/interchange/interchange_stream.h"
#include "testsupport/testsupport.h"

namespace fv::testing {

// Big-endian bytes, built field by field.
class BeBytes {
public:
    BeBytes& U8(std::uint8_t v);
    BeBytes& Short(std::int16_t v);
    BeBytes& Long(std::int32_t v);
    BeBytes& Int64(std::int64_t v);
    BeBytes& Bool(bool v) { return U8(v ? 1 : 0); }
    // An engine colour 0x00BBGGRR as the stream holds it.
    BeBytes& Color(std::uint32_t colorref);
    // A string of UTF-16 code units: the count, then the units.
    BeBytes& Str(std::u16string_view units);
    BeBytes& Append(const std::string& more);
    BeBytes& Append(const BeBytes& more) { return Append(more.str()); }
    // A record: the size of `contents`, then `contents`.
    BeBytes& Record(const BeBytes& contents);
    const std::string& str() const { return s_; }
    std::size_t size() const { return s_.size(); }

private:
    std::string s_;
};

// What `write` puts into an archive over a file in memory.
std::string WriteBytes(const std::function<void(CInterchangeStream&, CArchive&)>& write);
// Runs `read` on an archive over the bytes; fails the test unless the read
// consumed all of them.
void ReadBytes(std::string_view bytes, const std::function<void(CInterchangeStream&, CArchive&)>& read,
               CTempFileList* temp_files = nullptr);

std::string WriteFormStream(FvFedObject& form);
// A new root read from the stream, with its identifier map built as the
// stream's callers do.
std::unique_ptr<FvFedObject> ReadFormStream(std::string_view bytes, CTempFileList* temp_files = nullptr);

// The message id of the CAppException that `action` raises; nullopt when it
// raises none (any other exception fails the test).
std::optional<std::uint32_t> AppExceptionOf(const std::function<void()>& action);

// The sample form of the form tests (line art on two layers) with a third
// layer holding an object of every other kind that has a record, each with
// values of its own: a fixed text, a data field, a text field, a list of
// 2 columns x 3 rows, an embedded picture (its bytes in a work file of
// `work_files`), a picture field, a barcode, a PDF417, a macro-PDF and a QR
// code. Identifiers are numbered afresh.
std::unique_ptr<FvFedObject> MakeEveryKindForm(CTempFileList& work_files);

// A fixed clock (2025-04-05 06:07:08), the time zone UTC+9 and a private
// registry.
class InterchangeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    testsupport::ScopedRegistry registry_;
    testsupport::ScopedEnv time_zone_{"TZ", "JST-9"};
};

}  // namespace fv::testing
