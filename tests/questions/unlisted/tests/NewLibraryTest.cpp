// A test's question, which the check does not read.
#include "platform/prompt/Question.h"

int askedByATest() {
  TERRAK_QUESTION(kScripted, "Unlisted", "scriptedInATest", YesNo, No, Suite);
  return kScripted.id[0];
}
