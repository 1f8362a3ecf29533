#pragma once
// 8.3 short names as Windows makes them for long names: "Program Files" -> "PROGRA~1",
// "report.final.txt" -> "REPORT~1.TXT". taken(name) says whether a candidate is in use in
// the folder; the tail number counts up until a free name is found.

#include <functional>
#include <string>
#include <string_view>

namespace platform::fs {

std::string shortName83(std::string_view longName,
                        const std::function<bool(const std::string&)>& taken);
// The short name of a name written in a code page that lacked some of its characters (each
// written '_', "a_.txt" for "a📍.txt"): never the name itself, always a tailed one
// ("A_~1.TXT"), as Windows gives a name whose conversion lost characters, so two such names
// never share one.
std::string tailedShortName83(std::string_view name, const std::function<bool(const std::string&)>& taken);

}  // namespace platform::fs
