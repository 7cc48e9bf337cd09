// The debug-information tables written out for people and programs: one JSON object with the
// procedures, lines, variables, named types, components, array bounds and sources, or the same
// as a plain-text listing. Any thread, while the tables are not being loaded.
#pragma once

#include <ostream>
#include <string>

namespace sextant {

// Writes {"procs":[...],"lines":[...],"vars":[...],"types":[...],"fields":[...],"arrays":[...],
// "sources":[...]} followed by a line end.
void TABLES_JSON(std::ostream& out);
// The same content, one entry a line, for reading.
void TABLES_TEXT(std::ostream& out);

// A JSON string literal (quotes included) for the bytes of `text`. The tables hold the
// debuggee's ANSI bytes: bytes from 0x80 up are written as \u0080..\u00FF, so the output is
// always valid JSON and every byte can be read back.
std::string JSON_STRING(const std::string& text);

}  // namespace sextant
