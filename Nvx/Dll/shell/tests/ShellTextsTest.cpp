// The shell commands' messages in a Chinese program: every text the English table holds for
// them reads in Chinese, so that no message reads half English around a Chinese reason.
#include "Nvx/Dll/shell/NvxShellDelete.h"
#include "Nvx/Dll/shell/NvxShellFailures.h"
#include "platform/ui/ProgramLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The ids and texts of the English table from the first shell message's to the last's.
std::vector<std::pair<UINT, std::string>> englishShellTexts() {
  std::ifstream table(TERRAK_SOURCE_DIR "/Nvx/Dll/strings.txt");
  std::vector<std::pair<UINT, std::string>> texts;
  for (std::string line; std::getline(table, line);) {
    const std::size_t tab = line.find('\t');
    if (line.empty() || line.front() == '#' || tab == std::string::npos) continue;
    const auto id = static_cast<UINT>(std::stoul(line.substr(0, tab)));
    if (id >= IDS_NVX_SHELL_TRASH_QUESTION && id <= IDS_NVX_SHELL_ITEM_FAILED) texts.emplace_back(id, line.substr(tab + 1));
  }
  return texts;
}

TEST(ShellTexts, EveryShellMessageReadsInChineseInAChineseProgram) {
  const std::vector<std::pair<UINT, std::string>> english = englishShellTexts();
  ASSERT_FALSE(english.empty());
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::Chinese);
  for (const auto& [id, text] : english) {
    const std::string shown = NvxShellText(id);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        << id << " reads \"" << shown << "\" where the English table has \"" << text << "\"";
  }
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::English);
}

}  // namespace
