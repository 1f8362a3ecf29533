// Orvik's host: attaches this program to the office database, prints the profile table
// and which database libraries load. With --hold it stays attached until its standard
// input ends, so that a second program meets the attach lock.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "Components/OfficeDatabase/Orvik/Hooks.h"

namespace {

void reportQuit(int exitCode) { std::printf("quit requested: %d\n", exitCode); }

}  // namespace

int main(int argc, char** argv) {
  const bool hold = argc > 1 && std::strcmp(argv[1], "--hold") == 0;
  orvik::SetQuitRequestHook(reportQuit);
  const orvik::CApplicationInfo application = orvik::CApplicationInfo::ThisProcess("Terrak\\Gradia");
  const int attached = orvik::GetIDatabaseTask()->AttachApplication(&application);
  std::printf("attach: %d\n", attached);
  for (int i = 0; i <= 21; ++i) {
    const char* value = orvik::CDatabaseTask::Profile(i);
    std::printf("Profile(%d): %s\n", i, value ? value : "(null)");
  }
  std::printf("library folder: %s\n", orvik::IDatabaseTask::LibraryFolder().c_str());
  for (int n = 1; n <= 9; ++n)
    std::printf("library %d: %s\n", n, orvik::IDatabaseTask::QueryInterface(n) ? "loaded" : "missing");
  std::fflush(stdout);
  if (hold && attached) {
    std::string line;
    while (std::getline(std::cin, line)) {
    }
  }
  return attached ? 0 : 1;
}
