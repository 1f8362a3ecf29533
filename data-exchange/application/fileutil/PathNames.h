#pragma once
// Names and parts of Windows-form paths ("C:\Data\job.tesk"), as the views and drivers
// show and compare them.

#include <string>

namespace fileutil {

std::string PathFileName(const std::string& path);   // after the last backslash; "" without one
std::string PathFolder(const std::string& path);     // up to and with the last backslash; "" without one
std::string PathExtension(const std::string& path);  // up to three characters after the last dot
// TRUE for "*", else when the text after the name's first dot equals extension (any case).
bool MatchExtension(const std::string& name, const std::string& extension);
// The display form of path in about maximum characters: "C:\...\survey.txt".
std::string ShortenPath(const std::string& path, int maximum);

}  // namespace fileutil
