// Questions declared at each scope a TERRAK_QUESTION may stand in: the reader must find all.
#include "platform/prompt/Question.h"

TERRAK_QUESTION(kAtNamespace, "Forms", "atNamespace", YesNo, No, Suite);

int askedInAFunction() {
  TERRAK_QUESTION(kInAFunction, "Forms", "inAFunction", OkCancel, Ok, System);
  return kInAFunction.id[0] + kAtNamespace.id[0];
}

inline int askedInAnInlineFunction() {
  TERRAK_QUESTION(kInAnInlineFunction, "Forms", "inAnInlineFunction", YesNoCancel, Cancel, System);
  return kInAnInlineFunction.id[0];
}

int callsTheInlineFunction() { return askedInAnInlineFunction(); }
