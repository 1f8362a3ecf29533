#pragma once
// The tables of a job database (README.md): created by the fixture writer, checked on
// every open.

namespace gx {

extern const char* const kSchema;

}  // namespace gx
