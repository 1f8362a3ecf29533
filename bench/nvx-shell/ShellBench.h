#pragma once
// What the class library's shell benchmarks share: a private temporary folder made at the
// start, mapped as drive T: while the benchmarks run and removed at the end
// (ShellBenchMain.cpp holds the main that does so, with the library's profile in that folder),
// and the folders they make there (ShellBenchFolders.cpp).

#include <string>

// The private temporary folder, the root of every folder a benchmark makes.
std::string& Root();

// count empty files p0.tesk, p1.tesk, ... in folder (below the root), made once; answers the
// folder's native path.
std::string MakeFiles(const std::string& folder, int count);

// The shell's folder path of a drive path such as "T:\\f1000".
std::string FolderPath(const std::string& drivePath);
