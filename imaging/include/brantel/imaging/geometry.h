// Plain geometry values of the imaging classes.
#pragma once

namespace brantel::imaging {

template <typename T>
struct PointT {
  T X{};
  T Y{};
  PointT() = default;
  PointT(T x, T y) : X(x), Y(y) {}
  bool operator==(const PointT&) const = default;
};

template <typename T>
struct SizeT {
  T Width{};
  T Height{};
  SizeT() = default;
  SizeT(T width, T height) : Width(width), Height(height) {}
  bool operator==(const SizeT&) const = default;
};

// Right edge X + Width and bottom edge Y + Height are exclusive.
template <typename T>
struct RectT {
  T X{};
  T Y{};
  T Width{};
  T Height{};
  RectT() = default;
  RectT(T x, T y, T width, T height) : X(x), Y(y), Width(width), Height(height) {}
  T GetRight() const { return X + Width; }
  T GetBottom() const { return Y + Height; }
  bool operator==(const RectT&) const = default;
};

}  // namespace brantel::imaging
