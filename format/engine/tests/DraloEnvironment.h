#pragma once
// The shipped profile and templates, loaded in start-up order into a private suite folder,
// with a scripted prompt that records every message shown.

#include <memory>
#include <string>

#include "DraloSuiteFolders.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/IniFile.h"
#include "platform/prompt/ScriptedPrompt.h"

namespace format::test {

class DraloEnvironment {
 public:
  DraloEnvironment() : DraloEnvironment(shippedProfile(), shippedTemplates()) {}
  // A profile and templates of the test's own, such as shipped ones with a line changed.
  DraloEnvironment(const std::string& profileText, const std::string& templatesText) {
    folders_.writeProfile(profileText);
    folders_.writeTemplates(templatesText);
    profile_ = std::make_unique<CDraloProfile>(reader_);
    loaded_ = profile_->Load();
    templates_ = std::make_unique<CFormatTemplateManager>(reader_);
    loaded_ = templates_->Load() && loaded_;
    prompt_.clear();
  }

  bool loaded() const { return loaded_; }
  CDraloProfile& profile() { return *profile_; }
  CFormatTemplateManager& templates() { return *templates_; }
  CFormatTemplate* basicTemplate() { return templates_->FindTemplate("OstraD_Basic"); }
  platform::prompt::ScriptedPrompt& prompt() { return prompt_; }

 private:
  DraloSuiteFolders folders_;
  platform::prompt::ScriptedPrompt prompt_;
  CIniFile reader_;
  std::unique_ptr<CDraloProfile> profile_;
  std::unique_ptr<CFormatTemplateManager> templates_;
  bool loaded_ = false;
};

}  // namespace format::test
