// ostrel-cli: registers a component server and drives its objects from scripts (see README).

#include "platform/com/Activation.h"
#include "tools/ostrel-cli/ScriptRunner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Exit code 2 stands for a wrong command line, as it does for an invalid script statement;
// operations that were tried and failed give 1.
int usage() {
  std::fprintf(stderr,
               "usage: ostrel-cli register LIBRARY\n"
               "       ostrel-cli unregister LIBRARY\n"
               "       ostrel-cli resolve PROGID\n"
               "       ostrel-cli run SCRIPT        (SCRIPT - reads standard input)\n");
  return 2;
}

std::string hex(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
  const std::string name = ostrelcli::resultName(result);
  // Gives "0x80004005 E_FAIL" for a named code and the number alone for others.
  return name.empty() ? code : std::string(code) + " " + name;
}

// Shared by both verbs: the library is loaded the same way and verb selects the entry point and
// the wording of the messages.
int registration(const std::string& verb, const std::string& path) {
  std::string error;
  // Made absolute, so a relative path is resolved against the current directory before it reaches
  // the loader.
  const auto* library = platform::com::loadServerLibrary(std::filesystem::absolute(path), &error);
  if (library == nullptr) {
    std::fprintf(stderr, "ostrel-cli: cannot load %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  const auto entry = verb == "register" ? library->registerServer : library->unregisterServer;
  // A library can load and still lack the export, so this is reported apart from a load failure.
  if (entry == nullptr) {
    std::fprintf(stderr, "ostrel-cli: %s has no Dll%sServer\n", path.c_str(),
                 verb == "register" ? "Register" : "Unregister");
    return 1;
  }
  const HRESULT result = entry();
  std::printf("%s %s -> %s\n", verb.c_str(), path.c_str(), hex(result).c_str());
  // SUCCEEDED also accepts S_FALSE, so the exit code is 0 for it too.
  return SUCCEEDED(result) ? 0 : 1;
}

int resolve(const std::string& progId) {
  CLSID clsid{};
  std::string versioned;
  // versioned receives the ProgID that is printed, which can differ from the one asked for:
  // crv.Ostrel.Qrd2Rnx comes out as crv.Ostrel.Qrd2Rnx.1.
  const HRESULT result = platform::com::clsidFromProgId(progId, &clsid, &versioned);
  if (FAILED(result)) {
    std::fprintf(stderr, "ostrel-cli: %s is not registered (%s)\n", progId.c_str(), hex(result).c_str());
    return 1;
  }
  std::printf("%s %s\n", versioned.c_str(), platform::com::guidToString(clsid).c_str());
  return 0;
}

// A Failed statement lets the script go on and makes the exit code 1, which later successes don't
// reset. An Invalid one ends the script at once with 2, even after earlier failures. One runner
// serves the whole input, so the object made by create lasts from line to line.
int runScript(std::istream& in, const std::string& source) {
  ostrelcli::ScriptRunner runner(std::cout);
  int exitCode = 0;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counts blank and comment lines too, so the number in a message matches the line in an
    // editor.
    ++number;
    std::string error;
    const auto statement = ostrelcli::parseScriptLine(line, error);
    // When parsing fails, error already holds the parser's reason; otherwise run fills it.
    const auto outcome = statement ? runner.run(*statement, error) : ostrelcli::ScriptRunner::Outcome::Invalid;
    if (outcome == ostrelcli::ScriptRunner::Outcome::Invalid) {
      // Standard output is buffered, so the results so far are pushed out before the message goes
      // to standard error; otherwise they could appear after it.
      std::cout.flush();
      std::fprintf(stderr, "ostrel-cli: %s line %d: %s\n", source.c_str(), number, error.c_str());
      return 2;
    }
    if (outcome == ostrelcli::ScriptRunner::Outcome::Failed) exitCode = 1;
  }
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  // Each verb takes exactly one operand, so argc is always 3 with the program name.
  if (argc != 3) return usage();
  const std::string verb = argv[1];
  const std::string argument = argv[2];
  if (verb == "register" || verb == "unregister") return registration(verb, argument);
  if (verb == "resolve") return resolve(argument);
  if (verb != "run") return usage();
  // Tested before opening a file, so a script really named "-" has to be given as "./-".
  if (argument == "-") return runScript(std::cin, "standard input");
  std::ifstream script(argument);
  if (!script) {
    std::fprintf(stderr, "ostrel-cli: cannot read the script %s\n", argument.c_str());
    return 1;
  }
  return runScript(script, argument);
}
