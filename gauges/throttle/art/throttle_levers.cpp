// The throttle quadrant's moving parts. Each lever's head (knob, grip, handle) is drawn once and
// copied into every frame, so the frames agree to the pixel.
#include <algorithm>

#include "shading.h"
#include "throttle_art.h"
#include "throttle_geometry.h"

namespace art {
namespace {

using namespace throttle;

constexpr Rgb KNOB{150, 152, 157};
constexpr Rgb GRIP{206, 206, 202};
constexpr Rgb THRUST_SHAFT{150, 151, 155};
constexpr Rgb BLOCK{70, 71, 76};
constexpr Rgb HANDLE{62, 62, 67};
constexpr Rgb HANDLE_STRIPE{222, 222, 214};
constexpr Rgb BRAKE_SHAFT{190, 190, 193};

// A vertical cylinder with rounded ends and a few grip rings.
Canvas flap_knob() {
  Canvas knob(KNOB_WIDTH, KNOB_HEIGHT);
  const Box all = knob.bounds();
  for (int y = 0; y < KNOB_HEIGHT; ++y) {
    for (int x = 0; x < KNOB_WIDTH; ++x) {
      if (!in_rounded_box(all, 4, x, y)) continue;
      Rgb colour = cylinder_colour(KNOB, x, KNOB_WIDTH, 600);
      const bool end_cap = y < 3 || y >= KNOB_HEIGHT - 3;
      const bool ring = y >= 8 && y < KNOB_HEIGHT - 8 && (y - 8) % 5 == 4;
      if (end_cap) colour = scaled(colour, y < 3 ? 1120 : 760);
      if (ring) colour = scaled(colour, 700);
      knob.paint(x, y, colour);
    }
  }
  return knob;
}

// The T grip: a cross bar lying as a horizontal cylinder over a stem that narrows into the shaft.
Canvas thrust_grip(const Box& grip) {
  Canvas g(grip.width(), grip.height());
  const Box bar{0, 0, grip.width() - 1, GRIP_BAR_ROWS - 1};
  for (int y = 0; y < GRIP_BAR_ROWS; ++y) {
    for (int x = 0; x < grip.width(); ++x) {
      if (in_rounded_box(bar, GRIP_BAR_ROWS / 2, x, y)) {
        g.paint(x, y, cylinder_colour(GRIP, y, GRIP_BAR_ROWS, 700));
      }
    }
  }
  const int stem_rows = grip.height() - GRIP_BAR_ROWS;
  const int centre2 = grip.width();  // the grip's centre line, in half pixels
  for (int row = 0; row < stem_rows; ++row) {
    const int width = SHAFT_WIDTH + 2 * (5 - 5 * row / (stem_rows - 1));  // even: centred
    const int left = (centre2 - width) / 2;
    for (int i = 0; i < width; ++i) {
      g.paint(left + i, GRIP_BAR_ROWS + row, cylinder_colour(GRIP, i, width, 500));
    }
  }
  return g;
}

// The block below the shaft that the panel hides at idle: dark, rounded, lit along its top.
Canvas thrust_block(const Box& block) {
  Canvas b(block.width(), block.height());
  const Box all = b.bounds();
  for (int y = 0; y < block.height(); ++y) {
    for (int x = 0; x < block.width(); ++x) {
      if (!in_rounded_box(all, 8, x, y)) continue;
      Rgb colour = scaled(BLOCK, 1100 - 250 * y / block.height());
      if (!in_rounded_box({1, 1, all.right - 1, all.bottom - 1}, 7, x, y)) {
        colour = y < block.height() / 2 ? scaled(BLOCK, 1500) : scaled(BLOCK, 600);
      }
      const bool groove = y == 22 || y == 47;
      if (groove && x > 6 && x < all.right - 6) colour = scaled(BLOCK, 550);
      b.paint(x, y, colour);
    }
  }
  return b;
}

Canvas thrust_lever(const ThrustLever& lever) {
  Canvas c(lever.width, lever.height);
  c.copy(thrust_grip(lever.grip), lever.grip.left, lever.grip.top);
  const int shaft_left = lever.grip.left + (lever.grip.width() - SHAFT_WIDTH) / 2;
  for (int y = lever.grip.bottom + 1; y <= lever.shaft_bottom; ++y) {
    for (int i = 0; i < SHAFT_WIDTH; ++i) {
      c.paint(shaft_left + i, y, cylinder_colour(THRUST_SHAFT, i, SHAFT_WIDTH, 800));
    }
  }
  c.copy(thrust_block(lever.block), lever.block.left, lever.block.top);
  return c;
}

// The speed-brake handle: a dark paddle, square-cut at the shaft side and tapering towards it
// from the left, with a light stripe across its top.
Canvas speed_brake_handle() {
  Canvas h(HANDLE_WIDTH, HANDLE_HEIGHT);
  const int right = HANDLE_WIDTH - 1;
  constexpr int TAPER_FROM = 18;
  constexpr int TAPER_TO_LEFT = 22;
  for (int y = 0; y < HANDLE_HEIGHT; ++y) {
    const int left =
        y <= TAPER_FROM ? 0 : TAPER_TO_LEFT * (y - TAPER_FROM) / (HANDLE_HEIGHT - 1 - TAPER_FROM);
    const int width = right - left + 1;
    for (int x = left; x <= right; ++x) {
      if (!in_rounded_box({0, 0, right, HANDLE_HEIGHT - 1}, 4, x, y)) continue;
      Rgb colour = y < HANDLE_STRIPE_ROWS
                       ? cylinder_colour(HANDLE_STRIPE, y, HANDLE_STRIPE_ROWS, 300)
                       : cylinder_colour(HANDLE, x - left, width, 350);
      if (y == HANDLE_STRIPE_ROWS) colour = scaled(HANDLE, 600);
      if (x == left && y > HANDLE_STRIPE_ROWS) colour = scaled(HANDLE, 1500);
      if (y == HANDLE_HEIGHT - 1) colour = scaled(HANDLE, 650);
      h.paint(x, y, colour);
    }
  }
  return h;
}

}  // namespace

Canvas flap_lever_frame(int frame) {
  Canvas c(FLAP_LEVER_WIDTH, FLAP_LEVER_HEIGHT);
  c.copy(flap_knob(), KNOB_LEFT, KNOB_TOPS.at(static_cast<std::size_t>(frame)));
  return c;
}

Canvas left_thrust_lever() {
  return thrust_lever(LEFT_THRUST_LEVER);
}

Canvas right_thrust_lever() {
  return thrust_lever(RIGHT_THRUST_LEVER);
}

Canvas speed_brake_frame(int frame) {
  const BrakePosition& at = BRAKE_POSITIONS.at(static_cast<std::size_t>(frame));
  Canvas c(SPEED_BRAKE_WIDTH, SPEED_BRAKE_HEIGHT);
  c.copy(speed_brake_handle(), HANDLE_LEFT, at.handle_top);
  const int shaft_width = BRAKE_SHAFT_RIGHT - BRAKE_SHAFT_LEFT + 1;
  for (int y = at.handle_top + HANDLE_HEIGHT; y <= at.shaft_end; ++y) {
    for (int i = 0; i < shaft_width; ++i) {
      c.paint(BRAKE_SHAFT_LEFT + i, y, cylinder_colour(BRAKE_SHAFT, i, shaft_width, 800));
    }
  }
  return c;
}

}  // namespace art
