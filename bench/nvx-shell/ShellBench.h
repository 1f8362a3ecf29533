#pragma once
// What the class library's shell benchmarks share: a private temporary folder made at the
// start, mapped as drive T: while the benchmarks run and removed at the end
// (ShellBenchMain.cpp holds the main that does so, with the library's profile in that folder).

#include <string>

// The private temporary folder, the root of every folder a benchmark makes.
std::string& Root();
