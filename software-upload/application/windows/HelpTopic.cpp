/*
 * Adds a fixed base to a window's resource id and logs the sum as its help topic.
 */
#include "software-upload/application/windows/HelpTopic.h"

#include <iostream>

namespace fenlo {

namespace {

constexpr unsigned kHelpTopicBase = 0x20000;

}  // namespace

unsigned helpTopicOf(unsigned resourceId) { return kHelpTopicBase + resourceId; }

void showHelpTopic(unsigned resourceId) {
  // The stream keeps its number base, so decimal is restored for later output.
  std::clog << "Fenlo help topic 0x" << std::hex << helpTopicOf(resourceId) << std::dec << "\n";
}

}  // namespace fenlo
