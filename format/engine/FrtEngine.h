/*
 * Forwards output calls to the formatter and input calls to the interpreter, adding no state or
 * logic of its own.
 */
#pragma once
// The one engine of a process: the formatter and the input interpreter, both working
// against the same host.

#include "format/engine/FrtFormatter.h"
#include "format/engine/FrtInputInterpreter.h"
#include "format/engine/IFrtEngine.h"

class IFrtHost;

class FrtEngine : public IFrtEngine {
 public:
  explicit FrtEngine(IFrtHost& host) : formatter_(host), interpreter_(host) {}

  // Reaches only the formatter, as BindInput reaches only the interpreter, so each side is bound
  // separately.
  int BindFormat(FrtFormat* format) override { return formatter_.Bind(format); }
  int Format(FrtFormatString* string, char* buffer, std::size_t capacity) override {
    return formatter_.Format(string, buffer, capacity);
  }
  int BindInput(FrtFormat* format, int blockType) override { return interpreter_.BindInput(format, blockType); }
  int Interpret(const char* text) override { return interpreter_.Interpret(text); }
  bool InputFinished() const override { return interpreter_.InputFinished(); }

  // The reference points into the engine and must not outlive it.
  FrtInputInterpreter& Interpreter() { return interpreter_; }

 private:
  FrtFormatter formatter_;
  FrtInputInterpreter interpreter_;
};
