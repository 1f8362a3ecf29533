#pragma once
// A sequence that keeps a gap of free places where it was last changed: inserting or
// removing next to the last change moves no element, and a run of single-row changes at
// rising or falling places (a loop adding, inserting or removing rows one at a time) moves
// each element about once in all, where a plain vector moves every element after the place
// at each change.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace platform::grid {

template <typename T>
class GapVector {
 public:
  std::size_t size() const { return slots_.size() - gapLength(); }
  T& operator[](std::size_t i) { return slots_[slotOf(i)]; }
  const T& operator[](std::size_t i) const { return slots_[slotOf(i)]; }

  template <typename F>
  void forEach(F&& visit) {
    for (std::size_t i = 0; i < gapStart_; ++i) visit(slots_[i]);
    for (std::size_t i = gapEnd_; i < slots_.size(); ++i) visit(slots_[i]);
  }

  // count copies of value before position at (size(): at the end).
  void insert(std::size_t at, std::size_t count, const T& value) {
    if (count == 0) return;
    if (gapLength() < count) regrow(at, count);
    moveGapTo(at);
    std::fill(slots_.begin() + static_cast<std::ptrdiff_t>(gapStart_),
              slots_.begin() + static_cast<std::ptrdiff_t>(gapStart_ + count), value);
    gapStart_ += count;
  }

  // count elements from position at; their places join the gap, emptied.
  void erase(std::size_t at, std::size_t count) {
    if (count == 0) return;
    moveGapTo(at);
    for (std::size_t i = gapEnd_; i < gapEnd_ + count; ++i) slots_[i] = T{};
    gapEnd_ += count;
    // A gap far larger than what is kept gives its memory back.
    if (gapLength() > 2 * size() + kSpare) regrow(gapStart_, 0);
  }

  // Elements moved from one place to another so far (the work a change cost).
  std::size_t moves() const { return moves_; }

 private:
  static constexpr std::size_t kSpare = 64;

  std::size_t gapLength() const { return gapEnd_ - gapStart_; }
  std::size_t slotOf(std::size_t i) const { return i < gapStart_ ? i : i + gapLength(); }

  void moveGapTo(std::size_t at) {
    if (gapLength() == 0) {
      // No place to free: the elements stay where they are (moving one onto itself empties it).
      gapStart_ = gapEnd_ = at;
    } else if (at < gapStart_) {
      // Elements at..gapStart_ go to the gap's far end.
      const std::size_t count = gapStart_ - at;
      std::move_backward(slots_.begin() + static_cast<std::ptrdiff_t>(at),
                         slots_.begin() + static_cast<std::ptrdiff_t>(gapStart_),
                         slots_.begin() + static_cast<std::ptrdiff_t>(gapEnd_));
      gapStart_ -= count;
      gapEnd_ -= count;
      moves_ += count;
    } else if (at > gapStart_) {
      const std::size_t count = at - gapStart_;
      std::move(slots_.begin() + static_cast<std::ptrdiff_t>(gapEnd_),
                slots_.begin() + static_cast<std::ptrdiff_t>(gapEnd_ + count),
                slots_.begin() + static_cast<std::ptrdiff_t>(gapStart_));
      gapStart_ += count;
      gapEnd_ += count;
      moves_ += count;
    }
  }

  // New slots with the gap at position at, room for need more elements and as many spare
  // as there will be (so that growing by doubling costs each element a constant).
  void regrow(std::size_t at, std::size_t need) {
    const std::size_t kept = size();
    const std::size_t gap = need + std::max(kept + need, kSpare);
    std::vector<T> grown(kept + gap);
    for (std::size_t i = 0; i < at; ++i) grown[i] = std::move(slots_[slotOf(i)]);
    for (std::size_t i = at; i < kept; ++i) grown[i + gap] = std::move(slots_[slotOf(i)]);
    moves_ += kept;
    slots_ = std::move(grown);
    gapStart_ = at;
    gapEnd_ = at + gap;
  }

  std::vector<T> slots_;
  std::size_t gapStart_ = 0;
  std::size_t gapEnd_ = 0;
  std::size_t moves_ = 0;
};

}  // namespace platform::grid
