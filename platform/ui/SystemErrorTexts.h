#pragma once
// The system's error texts in Chinese, for the platform's reasons (PlatformReasons.h): the C
// library's (std::strerror) and the Windows layer's (platform/fs's WindowsError.h). UTF-8.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// The Chinese of an error text as those give it; nullopt for any other text.
std::optional<std::string> SystemErrorInChinese(std::string_view text);
// The English texts that table knows.
std::vector<std::string> SystemErrorTextsKnown();

}  // namespace platform::ui
