#pragma once
// One place where a program of the suite names a file to the user — a box, a caption, a
// field, a printed header, a text it writes for people — as the table test "what the user
// reads" produces it: by use, through the program's window or command line, with the row's
// file in a folder of the machine mapped as the drive C: and in a folder named in GBK bytes
// beside its UTF-8 twin. The test reads what the row gives back: the file by its drive path,
// the twin's "(GBK)" mark where it lies in the GBK folder, no path of the machine, and the
// reason in the program's language.

#include <functional>
#include <string>
#include <vector>

namespace userreads {

enum class Language { English, Chinese };

struct Row {
  std::string program;  // "Dralo"
  std::string place;    // where the user reads it: "the box of a failed open"
  Language language = Language::Chinese;
  // The file's name in its folder, as the user reads it ("管道.frt").
  std::string fileName;
  // Words of the reason as the program says them in its language ("不是普通文件").
  std::string reason;
  // Runs the program on the file (a native path, its folder made; the row makes the file),
  // where the user types or passes it by drivePath ("C:\测量 (GBK)\管道.frt"), and gives back
  // what the user read there besides the message boxes it showed.
  std::function<std::string(const std::string& file, const std::string& drivePath)> run;
};

// The rows of one test program (each program links the libraries of its own program).
std::vector<Row> rowsUnderTest();

}  // namespace userreads
