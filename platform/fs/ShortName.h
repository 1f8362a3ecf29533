#pragma once
// 8.3 short names as Windows makes them for long names: "Program Files" -> "PROGRA~1",
// "report.final.txt" -> "REPORT~1.TXT". taken(name) says whether a candidate is in use in
// the folder; the tail number counts up until a free name is found.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::fs {

std::string shortName83(std::string_view longName,
                        const std::function<bool(const std::string&)>& taken);
// The first free name with a tail number, "README~1.TXT", also for a name that is 8.3 already:
// for an item whose own name another item of the same operation took, and for a name written
// in a code page that lacked some of its characters (each written '_', "a_.txt" for
// "a📍.txt"), which Windows never gives as its own short name ("A_~1.TXT"), so two such
// names never share one.
std::string numberedShortName83(std::string_view longName,
                                const std::function<bool(const std::string&)>& taken);

// Where the tail search of each stem ("MEASUR" of "Measurement 1.txt" and ".TXT") may start in
// one folder whose names only grow under one taken(): the tails below it are taken, so many
// similar names cost a try or two each instead of one per name before them. Cleared when the
// folder's names may have shrunk.
class TailHints {
 public:
  unsigned& firstFree(const std::string& stem) { return tails_[stem]; }
  void clear() { tails_.clear(); }

 private:
  std::unordered_map<std::string, unsigned> tails_;
};
// shortName83 and numberedShortName83 starting each tail search where hints say, and noting
// where it ended.
std::string shortName83(std::string_view longName, const std::function<bool(const std::string&)>& taken,
                        TailHints& hints);
std::string numberedShortName83(std::string_view longName, const std::function<bool(const std::string&)>& taken,
                                TailHints& hints);

}  // namespace platform::fs
