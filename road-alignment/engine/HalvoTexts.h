#pragma once
// Halvo's string table (module "Halvo"): the ids the engine and the windows share.

#include <string>

namespace halvo {

inline constexpr const char* kHalvoModule = "Halvo";

enum HalvoTextId : unsigned {
  kTextDocumentTitle = 61446,
  kTextStraight = 61468,  // 61468 .. 61471: the element type names in code order
  kTextOpenPort = 61473,
  kTextAlignmentFilter = 61481,
  kTextBadMainPoint = 61482,
  kTextNotice = 61483,
  kTextWrongType = 61484,
  kTextIncomplete = 61485,
  kTextChainageExists = 61486,
  kTextConfirmDelete = 61487,
  kTextIntersectionFilter = 61488,
  kTextBadIntersectionPoint = 61489,
  kTextTooFewPoints = 61490,
  kTextClosePort = 61491,
  kTextStakeOut = 61492,  // 61492 .. 61495: the kinds of data
  kTextCrossSections = 61493,
  kTextAlignment = 61494,
  kTextControlPoints = 61495,
  kTextPortNotOpen = 61496,
  kTextControlPointFilter = 61497,
  kTextStakeOutFilter = 61498,
  kTextCrossSectionFilter = 61499,
  kTextBadData = 61500,
  kTextSaveFailed = 61520,
  kTextZeroDeflection = 61521,
  kTextNotFinite = 61522,
  kTextDiscardChanges = 61523,
  kTextPortOpenError = 61524,
  kTextError = 61525,
  kTextLinkLost = 61526,
  kTextBadIntersectionLines = 61527,
  kTextBadMainPointLines = 61528,
  kTextDuplicatePoints = 61529,
  kTextTransitionsTooLong = 61530,
  kTextNegativeTransition = 61531,
  kTextOpenFailed = 61532,
  kTextNotANumber = 61533,
  kTextDiscardReceived = 61540,
  kTextComputingMainPoints = 61541,
  kTextCancel = 61542,
};

// The text as GBK bytes (cells and files hold GBK).
std::string halvoText(unsigned id);

}  // namespace halvo
