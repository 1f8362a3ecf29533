#pragma once
// A component with its fields assigned as the scan assigns them, for the wizard's table tests.

#include "software-upload/engine/UploadComponent.h"

namespace fenlo::wizard::test {

inline upload::CUploadComponent made(int kind, const char* file, const char* description, int major, int minor,
                                     const char* text = "") {
  upload::CUploadComponent component;
  component.Assign(kind, file, description, major, minor, text);
  return component;
}

}  // namespace fenlo::wizard::test
