/*
 * Checks that the read state is ready for body lines, then passes each non-blank line, from its
 * first non-space character on, to the full or the short parser.
 */
#include "format/engine/FrtBodyLineParser.h"

#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/FrtLineScanner.h"

int FrtBodyLineParser::Parse(FrtReadState* state, const std::string_view* line) {
  if (!line || !state) return kFrtNullArgument;
  if (!state->bound || !state->format) return kFrtNotAttached;
  if (!state->firstLineSeen || state->fileKind == kFrtNoFileKind) return kFrtInvalidFile;
  // Blank lines count too, so a failure reports the line's true place in the file.
  ++state->lineNumber;
  if (state->fileKind == kFrtFullFile && !state->instrumentLineSeen) return kFrtBeforeInstrument;

  FrtLineScanner scanner(*line);
  scanner.SkipSpace();
  if (scanner.AtEnd()) return kFrtOk;
  const std::string_view content = scanner.Rest();
  if (state->fileKind == kFrtFullFile) return ParseFullLine(*state, *state->format, content);
  return ParseShortLine(*state, *state->format, content);
}
