// A library whose loading leaves a mark: its constructor writes the file named by
// QV32_VERSION_PROBE_MARKER. Reading its version values must not load it.
#include <cstdio>
#include <cstdlib>

__attribute__((constructor)) static void markLoaded() {
  const char* marker = std::getenv("QV32_VERSION_PROBE_MARKER");
  if (!marker || !*marker) return;
  if (std::FILE* f = std::fopen(marker, "w")) {
    std::fputs("loaded\n", f);
    std::fclose(f);
  }
}
