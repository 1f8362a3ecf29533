// A question whose Enter would press a button it does not have: it must not compile.
#include "platform/prompt/Question.h"

TERRAK_QUESTION(kWrongDefault, "Forms", "wrongDefault", YesNo, Cancel, Suite);
