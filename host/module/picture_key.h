// What a placement's picture is made of, to tell two pictures apart without their pixels: its
// gauge and each sprite its elements draw, where and how. A sprite is the module's, made once
// when it loads, so the same sprite at the same place draws the same pixels.
#pragma once

#include <vector>

#include "host/module/placement.h"

namespace host {

struct DrawnSprite {
  const Sprite* sprite = nullptr;
  long long x = 0;
  long long y = 0;
  bool transparent = false;
  bool operator==(const DrawnSprite&) const = default;
};

struct PictureKey {
  const LoadedGauge* gauge = nullptr;
  std::vector<DrawnSprite> sprites;  // in drawing order
  bool operator==(const PictureKey&) const = default;
};

// The key of what `p` draws now, into `key` (its memory kept from the call before).
void key_of(const Placement& p, PictureKey& key);

}  // namespace host
