#pragma once
// The code page 932 family of encodings for libxml2. Windows reads a
// document declared "Shift_JIS" with code page 932, which adds NEC and IBM
// characters (circled digits, Roman numerals, ...) to Shift_JIS and maps a
// few characters differently (the wave dash as U+FF5E). The iconv converter
// libxml2 would take for Shift_JIS knows neither, so the names of the
// family are given a converter over the project's code page 932 table.
//
// libxml2 keeps converters for the whole process: once registered, every
// parser of the process reads these names this way.

namespace fv {

// Registers the converter under "Shift_JIS" and its other names. Call once,
// after xmlInitParser.
void RegisterCp932XmlEncodings();

}  // namespace fv
