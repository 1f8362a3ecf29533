// terrak-reg: sets, reads and deletes registry values of the suite from scripts and tests.
// Its command line and output are the terminal's UTF-8; the registry holds engine text
// (GBK), so keys, names and texts are converted on the way in and out.

#include "platform/fs/StoredPath.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::registry::Hive;
namespace reg = platform::registry;

constexpr const char* kUsage =
    "usage: terrak-reg set-string HKLM|HKCU KEY NAME VALUE\n"
    "       terrak-reg set-dword HKLM|HKCU KEY NAME N\n"
    "       terrak-reg set-folder HKLM|HKCU KEY NAME FOLDER\n"
    "       terrak-reg get HKLM|HKCU KEY NAME\n"
    "       terrak-reg delete-value HKLM|HKCU KEY NAME\n"
    "       terrak-reg delete-key HKLM|HKCU KEY\n";

// Names the problem first, then the forms of the command. The exit status is 1 as in fail, so only
// the text tells a wrong command line from a registry call that failed.
int usage(const std::string& problem) {
  std::fprintf(stderr, "terrak-reg: %s\n%s", problem.c_str(), kUsage);
  return 1;
}

// Case does not matter, so "hkcu" is taken as well. Any other name gives nullopt, which main turns
// into usage before it touches the registry.
std::optional<Hive> hiveNamed(const std::string& name) {
  if (platform::text::equalsNoCase(name, "HKLM")) return Hive::LocalMachine;
  if (platform::text::equalsNoCase(name, "HKCU")) return Hive::CurrentUser;
  return std::nullopt;
}

// Names the place for the failure messages. With an empty name the value part is left out, as
// delete-key needs: HKCU and Software\Terrak give HKCU\Software\Terrak.
std::string where(const std::string& hive, const std::string& key, const std::string& name) {
  std::string text = hive + "\\" + key;
  if (!name.empty()) text += " value \"" + name + "\"";
  return text;
}

int fail(const std::string& what, const std::string& reason) {
  std::fprintf(stderr, "terrak-reg: cannot %s: %s\n", what.c_str(), reason.c_str());
  return 1;
}

// The stored type decides the form: texts go back to UTF-8, a dword is printed as an unsigned
// decimal, and other types as their bytes in hex, so 01 AB becomes "01,ab".
std::string printable(const reg::Value& value) {
  switch (value.type) {
    case reg::kString:
    case reg::kExpandString:
      return platform::text::gbkToUtf8(value.string);
    case reg::kDword:
      return platform::text::crtFormat("%u", static_cast<unsigned>(value.dword));
    default: {
      std::string hex;
      for (std::size_t i = 0; i < value.bytes.size(); ++i)
        hex += platform::text::crtFormat(i == 0 ? "%02x" : ",%02x", value.bytes[i]);
      return hex;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The shortest command, delete-key, has three arguments. This test also covers the reads of
  // args[0] to args[2] below.
  if (args.size() < 3) return usage("too few arguments");
  const std::string command = args[0];
  const std::string hiveName = args[1];
  const auto hive = hiveNamed(hiveName);
  if (!hive) return usage("unknown hive " + hiveName + " (HKLM or HKCU)");
  // A folder is a path: its bytes, whatever they are, kept through the codec of stored paths.
  std::string folder;
  // Must come before the conversion loop, which would treat the folder as UTF-8 text. A relative
  // folder is made absolute against the current directory. Taking it out of args leaves four, the
  // count the set-folder branch expects.
  if (command == "set-folder" && args.size() == 5) {
    folder = platform::fs::storedPathText(std::filesystem::absolute(args[4]));
    args.pop_back();
  }
  // Starts at 2 because the command and the hive are compared as typed. One argument that cannot
  // be converted ends the program before anything is written.
  for (std::size_t i = 2; i < args.size(); ++i) {
    auto gbk = platform::text::utf8ToGbkStrict(args[i]);
    if (!gbk) return fail("use \"" + args[i] + "\"", "the registry's code page 936 cannot hold it");
    args[i] = std::move(*gbk);
  }
  const std::string& key = args[2];

  // The counts include the command and the hive: set-string HKLM KEY NAME VALUE makes five.
  const auto expect = [&](std::size_t count) { return args.size() == count; };

  if (command == "set-string" && expect(5)) {
    if (!reg::writeString(*hive, key, args[3], args[4]))
      return fail("set " + where(hiveName, key, args[3]), reg::lastError());
    return 0;
  }
  // A folder is there only when five arguments were given. set-folder without its FOLDER also has
  // four, but its empty folder sends it on to usage.
  if (command == "set-folder" && !folder.empty() && expect(4)) {
    if (!reg::writeString(*hive, key, args[3], folder)) return fail("set " + where(hiveName, key, args[3]), reg::lastError());
    return 0;
  }
  if (command == "set-dword" && expect(5)) {
    const auto n = platform::text::parseInt(args[4]);
    // The range is tested before the cast to 32 bits, which would turn 4294967296 into 0 and -1
    // into 4294967295.
    if (!n || *n < 0 || *n > 0xFFFFFFFFLL)
      return fail("set " + where(hiveName, key, args[3]), "\"" + args[4] + "\" is no number from 0 to 4294967295");
    if (!reg::writeDword(*hive, key, args[3], static_cast<std::uint32_t>(*n)))
      return fail("set " + where(hiveName, key, args[3]), reg::lastError());
    return 0;
  }
  if (command == "get" && expect(4)) {
    const auto value = reg::readValue(*hive, key, args[3]);
    if (!value) return fail("read " + where(hiveName, key, args[3]), "there is no such value");
    std::printf("%s\n", printable(*value).c_str());
    return 0;
  }
  if (command == "delete-value" && expect(4)) {
    if (!reg::deleteValue(*hive, key, args[3])) return fail("delete " + where(hiveName, key, args[3]), reg::lastError());
    return 0;
  }
  if (command == "delete-key" && expect(3)) {
    if (!reg::deleteKey(*hive, key)) return fail("delete " + where(hiveName, key, ""), reg::lastError());
    return 0;
  }
  // Reached by an unknown command and by a known one with the wrong count, since each branch tests
  // both together.
  return usage("unknown command or wrong number of arguments: " + command);
}
