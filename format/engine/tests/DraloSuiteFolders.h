#pragma once
// A suite folder and a shared folder in a temporary directory, registered in a private
// registry as the editor finds them, with helpers to place a profile or template file
// there and to edit the shipped ones line by line.

#include <string>

#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

namespace format::test {

class DraloSuiteFolders {
 public:
  // registerFolders false: the registry holds neither folder.
  explicit DraloSuiteFolders(bool registerFolders = true) {
    if (!registerFolders) return;
    platform::registry::writeString(platform::registry::Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia",
                                    "ApplicationPath", dir_.path() + "/suite");
    platform::registry::writeString(platform::registry::Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path",
                                    dir_.path() + "/suite/Shared");
  }

  std::string profilePath() const { return dir_.path() + "/suite/Global/Dralo.ini"; }
  std::string templatePath() const { return dir_.path() + "/suite/Shared/Templates/Dralo/Dralo.tpl"; }
  std::string writeProfile(const std::string& bytes) const { return dir_.write("suite/Global/Dralo.ini", bytes); }
  std::string writeTemplates(const std::string& bytes) const {
    return dir_.write("suite/Shared/Templates/Dralo/Dralo.tpl", bytes);
  }
  std::string readProfile() const { return dir_.read("suite/Global/Dralo.ini"); }

 private:
  testsupport::ScopedRegistry registry_;
  testsupport::TempDir dir_;
};

// The data files the suite ships.
std::string shippedProfile();
std::string shippedTemplates();

// Replaces the whole line `from` (without its line end) by `to`; an empty `to` removes the
// line. Fails the test when the line is not there.
std::string replaceLine(const std::string& text, const std::string& from, const std::string& to);
// Inserts line after the line `after`.
std::string insertLineAfter(const std::string& text, const std::string& after, const std::string& line);
// Removes the section `header` ("[Name]") with all its lines.
std::string removeSection(const std::string& text, const std::string& header);

}  // namespace format::test
