#pragma once
// Runs script statements against one object at a time, through IDispatch:
//   create PROGID            makes the current object (the one before is released)
//   call NAME [ARGUMENT…]    a method
//   put NAME VALUE           sets a property
//   get NAME [ARGUMENT…]     reads a property and prints its value
// Each statement prints "VERB NAME -> 0xXXXXXXXX SYMBOL", a get also " = VALUE".

#include "platform/com/Dispatch.h"
#include "tools/ostrel-cli/ScriptLine.h"

#include <ostream>

namespace ostrelcli {

// The symbol of a result the server or the component layer gives, else "".
std::string resultName(HRESULT result);

// The VARIANTs of arguments, last first as IDispatch takes them (the caller clears them);
// false for text that is no UTF-8.
bool argumentVariants(const std::vector<Argument>& arguments, std::vector<VARIANT>& variants);

class ScriptRunner {
 public:
  enum class Outcome { Succeeded, Failed, Invalid };

  // object, when given, is the current object from the start (the runner holds a reference).
  explicit ScriptRunner(std::ostream& out, IDispatch* object = nullptr);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Invalid (with the reason in error) for an unknown verb, a missing name, a call before any
  // object or text that is no UTF-8.
  Outcome run(const ScriptLine& line, std::string& error);

 private:
  Outcome create(const std::string& progId);
  Outcome invoke(const ScriptLine& line, std::uint16_t flags, std::string& error);
  void report(const ScriptLine& line, HRESULT result, const std::string* value = nullptr);

  std::ostream& out_;
  IDispatch* object_ = nullptr;
};

}  // namespace ostrelcli
