/*
 * Collects the sprites in a placement's current views, leaving out elements that show none.
 */
#include "host/module/picture_key.h"

namespace host {

void key_of(const Placement& p, PictureKey& key) {
  key.gauge = p.gauge;
  key.sprites.clear();
  for (const ElementView& v : p.views) {
    if (v.sprite != nullptr) key.sprites.push_back({v.sprite, v.x, v.y, v.transparent});
  }
}

}  // namespace host
