#pragma once
// CNvxPoint: the library's point template, x then y.

template <class T>
struct CNvxPoint {
  T x{};
  T y{};
};
