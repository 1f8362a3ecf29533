// qrdgen: writes a raw receiver file and its manifest (see README.md).

#include "tools/qrdgen/Generator.h"
#include "platform/fs/AtomicSave.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Gives 2, which main hands straight back. A failed generation or save gives 1, so a script can
// tell a wrong command line from work that failed.
int usage() {
  std::fprintf(stderr,
               "usage: qrdgen --out FILE [--manifest FILE] [--newer] [--compact] [--seed N]\n"
               "              (--nav RINEX-NAV | --obs RINEX-OBS [--nav RINEX-NAV]) [--site CODE]\n"
               "              [--epochs N] [--bad-checksum E] [--garbage-after E] [--zero-length E]\n"
               "              [--cut-last] [--across-border] [--undeclared-type] [--undeclared-version]\n"
               "              [--repeat-epoch E] [--failing-survey E]\n"
               "              [--cutoff DEGREES] [--every-ephemeris] [--gap PRN FIRST LAST]...\n"
               "              [--lose-lock PRN E]... [--lose-lock-l2 PRN E]... [--sensors N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  qrdgen::Options options;
  std::string out, manifest;
  int epochs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the following argument and moves i past it, so that the loop does not read a value as
    // an option. With nothing left it gives an empty text: a closing --out leaves out empty and so
    // ends in usage below.
    const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    // atoi reads a missing or non-numeric value as 0 and reports nothing, so "--epochs abc" acts
    // as "--epochs 0", which leaves options.tracks alone.
    const auto number = [&]() { return std::atoi(next().c_str()); };
    if (a == "--out") out = next();
    else if (a == "--manifest") manifest = next();
    else if (a == "--newer") options.generation = qrdgen::Generation::Newer;
    else if (a == "--compact") options.form = qrdgen::ObservationForm::Compact;
    else if (a == "--seed") options.seed = static_cast<std::uint32_t>(number());
    else if (a == "--nav") options.navigationFile = next();
    else if (a == "--obs") options.observationFile = next();
    else if (a == "--site") options.site = next();
    else if (a == "--epochs") epochs = number();
    else if (a == "--bad-checksum") options.damage.badChecksumEpoch = number();
    else if (a == "--garbage-after") options.damage.garbageAfterEpoch = number();
    else if (a == "--zero-length") options.damage.zeroLengthEpoch = number();
    else if (a == "--cut-last") options.damage.cutLastRecord = true;
    else if (a == "--across-border") options.damage.acrossChunkBorder = true;
    else if (a == "--undeclared-type") options.damage.undeclaredType = true;
    else if (a == "--undeclared-version") options.damage.undeclaredVersion = true;
    else if (a == "--repeat-epoch") options.damage.repeatedEpoch = number();
    else if (a == "--failing-survey") options.damage.failingSurveyEpoch = number();
    else if (a == "--cutoff") options.cutoffDegrees = std::atof(next().c_str());
    else if (a == "--every-ephemeris") options.everyEphemeris = true;
    else if (a == "--sensors") options.sensorEpochs = number();
    else if (a == "--gap") {
      qrdgen::ObservationGap gap;
      // Each call of number() uses up one argument, so these statements must keep the order of the
      // command line: --gap 7 10 20 gives prn 7, firstEpoch 10 and lastEpoch 20.
      gap.prn = number();
      gap.firstEpoch = number();
      gap.lastEpoch = number();
      options.gaps.push_back(gap);
    } else if (a == "--lose-lock" || a == "--lose-lock-l2") {
      qrdgen::LossOfLock loss;
      loss.prn = number();
      loss.epoch = number();
      // The option's name decides which of the two flags is set, never both: --lose-lock-l2 12 30
      // gives l1 false and l2 true for prn 12 at epoch 30.
      loss.l1 = a == "--lose-lock";
      loss.l2 = !loss.l1;
      options.lossesOfLock.push_back(loss);
    }
    else return usage();
  }
  if (out.empty()) return usage();
  if (epochs > 0) {
    options.tracks = qrdgen::defaultTracks();
    // The count is shared out by integer division: 10 epochs over 4 tracks would give 2 each. With
    // fewer epochs than tracks, max keeps 1 for each.
    for (auto& t : options.tracks) t.epochs = std::max(1, epochs / static_cast<int>(options.tracks.size()));
  }
  const qrdgen::Output result = qrdgen::generate(options);
  // Tested before the first save, so main writes neither file after a failed generation.
  if (!result.error.empty()) {
    std::fprintf(stderr, "qrdgen: %s\n", result.error.c_str());
    return 1;
  }
  // The size is passed along because the bytes may hold zeros, at which a text built from the
  // pointer alone would end.
  const std::string raw(reinterpret_cast<const char*>(result.bytes.data()), result.bytes.size());
  if (const platform::fs::Result saved = platform::fs::atomicSave(out, raw, platform::fs::userDocument(platform::fs::readsNothing())); !saved) {
    std::fprintf(stderr, "qrdgen: %s\n", saved.error.c_str());
    return 1;
  }
  // The raw file is in place by now; a manifest that cannot be saved gives 1 but does not take it
  // back.
  if (!manifest.empty()) {
    std::string text;
    for (const std::string& line : result.manifest) text += line + '\n';
    if (const platform::fs::Result saved = platform::fs::atomicSave(manifest, text, platform::fs::userDocument(platform::fs::readsNothing())); !saved) {
      std::fprintf(stderr, "qrdgen: %s\n", saved.error.c_str());
      return 1;
    }
  }
  return 0;
}
