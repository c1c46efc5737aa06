#include "shading.h"

#include <algorithm>
#include <stdexcept>

namespace art {
namespace {

constexpr Rgb WHITE{255, 255, 255};

// Unit vectors in per-mille, across the cylinder (negative: left or up) and out of the screen.
constexpr int LIGHT_ACROSS = -450;
constexpr int LIGHT_OUT = 893;
constexpr int HALFWAY_ACROSS = -232;  // between the light and the viewer: where the highlight sits
constexpr int HALFWAY_OUT = 973;
constexpr int AMBIENT = 380;
constexpr int DIFFUSE = 700;

}  // namespace

int isqrt(int n) {
  if (n < 0) throw std::domain_error("square root of a negative number");
  // Largest r with r * r <= n, by bisection.
  int low = 0;
  int high = std::min(n, 46340) + 1;  // 46340 squared still fits in an int
  while (high - low > 1) {
    const int mid = low + (high - low) / 2;
    (mid * mid <= n ? low : high) = mid;
  }
  return low;
}

Rgb cylinder_colour(Rgb base, int offset, int extent, int shine) {
  // The surface normal at the pixel's centre, per-mille: across the cylinder and out of the screen.
  const int across = 1000 * (2 * offset + 1 - extent) / extent;
  const int out = isqrt(std::max(0, 1000 * 1000 - across * across));
  const int diffuse = std::max(0, (LIGHT_ACROSS * across + LIGHT_OUT * out) / 1000);
  int specular = std::max(0, (HALFWAY_ACROSS * across + HALFWAY_OUT * out) / 1000);
  for (int i = 0; i < 5; ++i) specular = specular * specular / 1000;  // to the 32nd power
  const Rgb lit = scaled(base, AMBIENT + DIFFUSE * diffuse / 1000);
  return mix(lit, WHITE, specular * shine / 1000, 1000);
}

int disc_coverage(int x, int y, int centre_x16, int centre_y16, int radius16) {
  int inside = 0;
  for (int j = 0; j < 8; ++j) {
    for (int i = 0; i < 8; ++i) {
      const int dx = 16 * x + 2 * i + 1 - centre_x16;
      const int dy = 16 * y + 2 * j + 1 - centre_y16;
      if (dx * dx + dy * dy <= radius16 * radius16) ++inside;
    }
  }
  return inside;
}

bool in_rounded_box(const Box& box, int radius, int x, int y) {
  if (!box.contains(x, y)) return false;
  // In half pixels: the pixel's centre against the centre of its corner's circle, if it lies in a
  // corner at all.
  const auto offset = [radius](int p, int low, int high) {
    if (p < low + radius) return 2 * p + 1 - 2 * (low + radius);
    if (p > high - radius) return 2 * p + 1 - 2 * (high + 1 - radius);
    return 0;
  };
  const int dx = offset(x, box.left, box.right);
  const int dy = offset(y, box.top, box.bottom);
  return dx * dx + dy * dy <= 4 * radius * radius;
}

void bevel(Canvas& canvas, const Box& box, Rgb light, Rgb dark) {
  for (int x = box.left; x <= box.right; ++x) {
    canvas.paint(x, box.top, light);
    canvas.paint(x, box.bottom, dark);
  }
  for (int y = box.top + 1; y < box.bottom; ++y) {
    canvas.paint(box.left, y, light);
    canvas.paint(box.right, y, dark);
  }
}

}  // namespace art
