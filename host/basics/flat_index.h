// Keys numbered in the order they were first added, found by open addressing: a look-up is a
// multiply, a shift and usually one compare, and a key already in allocates nothing. The host's
// per-frame paths (lookup_var) use it where a tree would chase pointers on every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace host {

template <class Key>
class FlatIndex {
 public:
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

  // The key's number, or NONE.
  std::size_t find(Key key) const {
    if (slots_.empty()) return NONE;
    for (std::size_t at = home(key);; at = (at + 1) & mask_) {
      const std::uint32_t slot = slots_[at];
      if (slot == 0) return NONE;
      if (keys_[slot - 1] == key) return slot - 1;
    }
  }

  // The key's number, and whether it was added just now.
  std::pair<std::size_t, bool> insert(Key key) {
    if (const std::size_t found = find(key); found != NONE) return {found, false};
    // At most half full, so that a miss ends at a free slot soon.
    if (2 * (keys_.size() + 1) > slots_.size()) grow();
    keys_.push_back(key);
    place(keys_.size() - 1);
    return {keys_.size() - 1, true};
  }

  std::size_t size() const { return keys_.size(); }
  bool contains(Key key) const { return find(key) != NONE; }
  void clear() {
    keys_.clear();
    slots_.clear();
    mask_ = 0;
    shift_ = 64;
  }
  // In the order they were added.
  auto begin() const { return keys_.begin(); }
  auto end() const { return keys_.end(); }

 private:
  std::vector<Key> keys_;
  std::vector<std::uint32_t> slots_;  // a key's number + 1; 0 is free. Size: a power of two.
  std::size_t mask_ = 0;              // the slots - 1
  int shift_ = 64;                    // 64 - log2 of the slots

  std::size_t home(Key key) const {
    std::uint64_t bits;
    if constexpr (std::is_pointer_v<Key>) {
      bits = reinterpret_cast<std::uintptr_t>(key);
    } else {
      bits = static_cast<std::uint64_t>(key);
    }
    // Fibonacci hashing: the top bits of the product, as many as the table has.
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void place(std::size_t number) {
    std::size_t at = home(keys_[number]);
    while (slots_[at] != 0) at = (at + 1) & mask_;
    slots_[at] = static_cast<std::uint32_t>(number + 1);
  }
  void grow() {
    slots_.assign(slots_.empty() ? 16 : 2 * slots_.size(), 0);
    mask_ = slots_.size() - 1;
    shift_ = 64;
    for (std::size_t n = slots_.size(); n > 1; n /= 2) --shift_;
    for (std::size_t i = 0; i < keys_.size(); ++i) place(i);
  }
};

}  // namespace host
