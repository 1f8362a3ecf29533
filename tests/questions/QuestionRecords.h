#pragma once
// The question records the built objects hold: the section "terrak_questions" that each
// TERRAK_QUESTION fills (platform/prompt/Question.h), read from ELF relocatable objects.

#include "platform/prompt/Question.h"

#include <string>
#include <vector>

namespace questions {

struct Record {
  std::string program;
  std::string id;
  platform::prompt::Buttons buttons;
  platform::prompt::Answer enter;
  platform::prompt::Asker asker;
  std::string object;  // the object it was read from, to name in a failure
};

// The records of the object file at path; error says why it could not be read (no ELF, cut).
std::vector<Record> recordsOf(const std::string& path, std::string& error);
// The records of an object's bytes (an ELF64 little-endian relocatable object).
std::vector<Record> recordsOfImage(const std::string& image, const std::string& name, std::string& error);

}  // namespace questions
