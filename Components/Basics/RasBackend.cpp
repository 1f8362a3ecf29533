/*
 * Hands out one pppd backend, made on first use, unless another is installed.
 */
#include "Components/Basics/RasBackend.h"

#include "Components/Basics/PppdBackend.h"

#include <atomic>

namespace {

// Not owned: an installed backend must outlive its use.
std::atomic<IRasBackend*> g_backend{nullptr};

}  // namespace

IRasBackend& RasBackend() {
  static const std::unique_ptr<IRasBackend> pppd = MakePppdBackend();
  IRasBackend* installed = g_backend.load();
  return installed ? *installed : *pppd;
}

void SetRasBackend(IRasBackend* backend) { g_backend = backend; }
