// A library that asks a question and joins no list.
#include "platform/prompt/Question.h"

int askedByTheNewLibrary() {
  TERRAK_QUESTION(kDiscard, "Unlisted", "discardChanges", YesNo, No, Suite);
  return kDiscard.id[0];
}
