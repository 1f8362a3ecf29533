/*
 * Decides a point's final state and coordinates from the words recorded as present, replacing what
 * the order of the words in the line left behind. A point with none of the first three words
 * passes through unchanged.
 */
#include "coordinate-editor/points/TeskPointSettling.h"

namespace mirel {
namespace {

// Word 84-86 values take over when word 81 or 82 is missing and there is no height.
void settleFromSecondWords(PointRecord& p) {
  const bool y = p.wordPresent[3] != 0;
  const bool x = p.wordPresent[4] != 0;
  const bool h = p.wordPresent[5] != 0;
  if (y && x && h) {
    p.state = kStatePositionHeight;
    p.y = p.wordValues[3];
    p.x = p.wordValues[4];
    p.h = p.wordValues[5];
  } else if (y && x) {
    p.state = kStatePosition;
    p.y = p.wordValues[3];
    p.x = p.wordValues[4];
  } else if (h) {
    p.state = kStateHeight;
    p.h = p.wordValues[5];
  } else {
    // Neither a full position nor a height: the state is an incomplete one, so the reader's later
    // clean-up drops the point.
    p.state = kStateYOnly;
  }
}

}  // namespace

void settleTeskPoint(PointRecord& p) {
  const bool y = p.wordPresent[0] != 0;
  const bool x = p.wordPresent[1] != 0;
  const bool h = p.wordPresent[2] != 0;
  if (y && x) {
    p.state = h ? kStatePositionHeight : kStatePosition;
    p.y = p.wordValues[0];
    p.x = p.wordValues[1];
    if (h) p.h = p.wordValues[2];
  } else if (h) {
    // Half a position beside a height is ignored. Word 83 followed by 81 had reached position and
    // height while reading; here it goes back to height only.
    p.state = kStateHeight;
    p.h = p.wordValues[2];
  } else if (y || x) {
    settleFromSecondWords(p);
  }
}

}  // namespace mirel
