#pragma once
// Fenlo's help: no help file exists, so asking for help names, on standard error, the topic
// the program would open ("Fenlo help topic 0x200b5" for the window of resource 181: the
// topics are 0x20000 plus the window's resource id).

namespace fenlo {

unsigned helpTopicOf(unsigned resourceId);
void showHelpTopic(unsigned resourceId);

}  // namespace fenlo
