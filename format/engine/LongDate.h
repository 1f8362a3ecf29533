#pragma once
// A local date in the long English form "%A, %B %d, %Y" ("Sunday, December 13, 2026"),
// which format headers and pooled strings carry. Made without the process locale, so a
// German desktop writes the same text.

#include <chrono>
#include <string>

std::string LongDateText(std::chrono::system_clock::time_point when);
