#pragma once
// The independent reader of the interchange-stream tests: data/
// interchange_form_dump.py reads a form stream on its own (record sizes,
// versions, field types) and prints its values; ExpectedDump prints what the
// script must find for a form, field by field in the order the stream
// defines.

#include <cstdint>
#include <string>

#include "engine/model/form/fv_fed_object.h"

namespace fv::testing {

// The script's output for the stream (exit code and text); the test fails
// when the script refuses the stream.
std::string RunDumpScript(const std::string& stream);

// The lines the script prints for the form as written at `now_ms`. Pictures
// print the bytes of the file they carry (their work file once embedded,
// else their picture file).
std::string ExpectedDump(const FvFedObject& form, std::int64_t now_ms);

}  // namespace fv::testing
