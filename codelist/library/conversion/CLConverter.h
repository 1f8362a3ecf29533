#pragma once
// CCLConverter: the code-list library's front end of the converter. Made for one
// operation: it turns the converter's results into CCLConverterExceptions, removes the
// error files of successful runs and stamps interchange exports with the program's
// product version. Paths are suite paths (drive form or native).

#include <string>

// "Kdr DLL, Version " and the version, cut to its first 60 bytes (never half a character).
std::string ConverterBanner(const std::string& productVersion);

class CCLConverter {
 public:
  // The banner of the running program's product version (the suite's build version).
  CCLConverter();
  explicit CCLConverter(const std::string& productVersion);

  // Imports sourcePath (".ivr" or ".cde", any case) into a new database file crfPath;
  // another ending does nothing. An import its stop check ended (clc::ClcStopCheck) leaves
  // crfPath as it was and throws nothing.
  void Convert(const std::string& sourcePath, const std::string& crfPath);
  void ExportCodelistToIvra(const std::string& crfPath, const std::string& ivrPath);
  void ImportIvra(const std::string& ivrPath, const std::string& crfPath);
  void ImportCde(const std::string& cdePath, const std::string& crfPath);
  // The code-list name an interchange file holds; empty when there is none. Never throws.
  std::string ReadCodelistNameFromIvra(const std::string& ivrPath);
};
