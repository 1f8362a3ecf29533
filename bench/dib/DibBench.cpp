// Blends and rotated copies of a 4096 x 4096 DIB, each against a plain copy of the same
// pixels (CopyFromDib). Items processed are pixels: the report's items_per_second is pixels
// per second.

#include "Nvx/Dll/NvxDib.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kSide = 4096;

// The gradient is laid after the fill and runs from 0 to 255, so the alpha is not the same over
// the whole picture.
CNvxDib Picture(COLORREF colour) {
  CNvxDib dib;
  dib.Create(kSide, kSide);
  dib.Fill(colour, 128);
  dib.FillAlphaGradient(0, 255, TRUE);
  return dib;
}

void Report(benchmark::State& state) {
  // The cast comes first so that the product is formed in 64 bits: one picture is 16,777,216
  // pixels, and 128 of them would already overflow a 32-bit int.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide);
}

void BM_Copy(benchmark::State& state) {
  const CNvxDib source = Picture(RGB(10, 200, 30));
  // Both pictures are made before the loop, so building them is not timed.
  CNvxDib target = Picture(RGB(0, 0, 0));
  for (auto _ : state) benchmark::DoNotOptimize(target.CopyFromDib(&source));
  Report(state);
}

void BM_Blend(benchmark::State& state) {
  const CNvxDib source = Picture(RGB(10, 200, 30));
  CNvxDib target = Picture(RGB(0, 0, 0));
  // The target is not reset between iterations: each blend works on the result of the one before.
  for (auto _ : state) benchmark::DoNotOptimize(target.Blend(&source, 100));
  Report(state);
}

void BM_BlendSourceAlpha(benchmark::State& state) {
  const CNvxDib source = Picture(RGB(10, 200, 30));
  CNvxDib target = Picture(RGB(0, 0, 0));
  for (auto _ : state) benchmark::DoNotOptimize(target.CopyFromDibAlpha(&source));
  Report(state);
}

void BM_Multiply(benchmark::State& state) {
  const CNvxDib source = Picture(RGB(10, 200, 30));
  // Grey and not black, since a product with black is black from the start.
  CNvxDib target = Picture(RGB(90, 90, 90));
  for (auto _ : state) benchmark::DoNotOptimize(target.Multiply(&source));
  Report(state);
}

void BM_Rotate(benchmark::State& state) {
  const CNvxDib source = Picture(RGB(10, 200, 30));
  CNvxDib target = Picture(RGB(0, 0, 0));
  // A turn of 30 degrees; the four coordinates passed below are all 2048, the middle of a side.
  const float angle = static_cast<float>(M_PI / 6);
  for (auto _ : state)
    benchmark::DoNotOptimize(target.CopyFromDibStretch(&source, angle, 1.0f, kSide / 2.0f, kSide / 2.0f, kSide / 2.0f,
                                                       kSide / 2.0f, TRUE, RGB(255, 255, 255)));
  Report(state);
}

// The plain copy is registered first, so the report opens with the figure the others are held
// against.
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlendSourceAlpha)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Multiply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
