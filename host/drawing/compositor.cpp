#include "host/drawing/compositor.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace host {
namespace {

// Rows of many short spans: one pass that keeps the canvas under pure black, which the compiler
// turns into vector selects, costs less than a copy per span.
constexpr std::ptrdiff_t MANY_RUNS = 8;
constexpr Pixel COLOUR_BITS = 0x00FFFFFFu;  // pure black is see-through in a sprite
constexpr Pixel ANY_BIT = ~NOTHING;         // in a picture, only NOTHING is see-through

// Copies the pixels of `from` whose bits under `mask` are not all zero, keeping the canvas under
// the others.
void blend(Pixel* __restrict to, const Pixel* __restrict from, std::int32_t n, Pixel mask) {
  for (std::int32_t i = 0; i < n; ++i) {
    const Pixel p = from[i];
    to[i] = (p & mask) != 0 ? p : to[i];
  }
}

// Nearest-neighbour stepping without a division per pixel: position i of a side drawn `side`
// long from a source `source_side` long shows source pixel i * source_side / side, kept as a
// quotient and a remainder.
struct Stepper {
  long long source;
  long long remainder;
  long long whole;
  long long part;
  long long side;
  Stepper(long long first, long long source_side, long long drawn_side)
      : source(first * source_side / drawn_side),
        remainder(first * source_side % drawn_side),
        whole(source_side / drawn_side),
        part(source_side % drawn_side),
        side(drawn_side) {}
  void next() {
    source += whole;
    remainder += part;
    if (remainder >= side) {
      remainder -= side;
      ++source;
    }
  }
};

// Pixel i of `to` shows pixel (first + i) / 2 of `from`, for i below n.
void double_pixels(Pixel* __restrict to, const Pixel* __restrict from, long long first,
                   std::int32_t n) {
  from += first / 2;
  std::int32_t i = 0;
  if (first % 2 != 0 && n > 0) to[i++] = *from++;
  for (; i + 1 < n; i += 2, ++from) to[i] = to[i + 1] = *from;
  if (i < n) to[i] = *from;
}

// Columns [start, end).
struct Span {
  std::int32_t start;
  std::int32_t end;
};

// A row whose picture is opaque in no more spans than this is copied span by span; one of more is
// blended from its first span on. Either way the spans found hide what is under them.
constexpr std::size_t FEW_SPANS = MANY_RUNS;
// The spans covered by the layers above a layer, which that layer skips, are capped at this many:
// skipping less only draws pixels that get covered anyway, never a wrong one.
constexpr std::size_t MOST_HIDDEN = 32;
constexpr std::int32_t CHUNK = 64;

// The NOTHING pixels of `from[0, n)`, counted in a loop the compiler turns into vector compares.
std::int32_t count_nothing(const Pixel* from, std::int32_t n) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < n; ++i) count += from[i] == NOTHING ? 1 : 0;
  return count;
}

// The index of the first pixel of `from[i, n)` that is NOTHING when `nothing` is true, or that is
// not NOTHING when it is false; n when there is none. It skips whole chunks while none of a chunk
// matches, then goes pixel by pixel within the chunk where one does.
std::int32_t next(const Pixel* from, std::int32_t i, std::int32_t n, bool nothing) {
  while (i < n) {
    const std::int32_t chunk = std::min(CHUNK, n - i);
    const std::int32_t count = count_nothing(from + i, chunk);
    if (count != (nothing ? 0 : chunk)) break;
    i += chunk;
  }
  while (i < n && (from[i] == NOTHING) != nothing) ++i;
  return i;
}

// The spans of `from[0, n)` with no NOTHING pixel; false, and `spans` the first FEW_SPANS, once
// there are more.
bool opaque_spans(const Pixel* from, std::int32_t n, std::vector<Span>& spans) {
  spans.clear();
  for (std::int32_t i = next(from, 0, n, false); i < n; i = next(from, i, n, false)) {
    if (spans.size() == FEW_SPANS) return false;
    const std::int32_t start = i;
    i = next(from, i, n, true);
    spans.push_back({start, i});
  }
  return true;
}

// Calls `f(a, b)` for each part [a, b) of `within` that no span of `hidden` (sorted, apart)
// covers.
template <class F>
void for_each_shown(std::span<const Span> hidden, Span within, F&& f) {
  std::int32_t a = within.start;
  for (const Span& h : hidden) {
    if (h.end <= a) continue;
    if (h.start >= within.end) break;
    if (h.start > a) f(a, h.start);
    a = std::max(a, h.end);
    if (a >= within.end) return;
  }
  if (a < within.end) f(a, within.end);
}

// `to` = `below` joined with `over`, both sorted and apart; stops growing at MOST_HIDDEN.
void join_spans(std::span<const Span> below, std::span<const Span> over, std::vector<Span>& to) {
  std::size_t i = 0;
  std::size_t j = 0;
  while ((i < below.size() || j < over.size()) && to.size() < MOST_HIDDEN) {
    const bool take_below =
        j == over.size() || (i < below.size() && below[i].start < over[j].start);
    const Span s = take_below ? below[i++] : over[j++];
    if (!to.empty() && s.start <= to.back().end) {
      to.back().end = std::max(to.back().end, s.end);
    } else {
      to.push_back(s);
    }
  }
}

// A picture scaled nearest-neighbour onto the canvas, clipped to it, put a canvas row at a time
// from the top. A scaled row is built once per source row and serves every canvas row that shows
// it, and so do its opaque spans; which source column each pixel shows is worked out once.
struct ScaledRows {
  const Image& picture;
  std::int32_t at = 0;  // the canvas column of the first column drawn
  long long left = 0;   // the first column drawn, from the picture's left edge on the canvas
  std::int32_t n = 0;   // columns drawn; 0: nothing lands on the canvas
  long long first = 0;  // the canvas rows drawn
  long long end = 0;
  Stepper row{0, 1, 1};  // the source row of the next canvas row
  bool scaled = false;
  // Twice the width, the usual zoom, doubles each source pixel; otherwise each column is stepped.
  bool doubled = false;
  std::vector<Pixel> line;
  std::vector<std::int32_t> columns;
  long long line_source = -1;   // the source row `from` and `spans` were made from
  const Pixel* from = nullptr;  // the current row, in drawn columns
  std::vector<Span> spans;      // its opaque spans, in canvas columns
  bool few = false;             // `spans` are all the opaque pixels of the row
  bool solid = false;           // the layer is opaque: each row one span, found without looking

  // `clip` lies on the canvas.
  ScaledRows(const ImageRect& clip, const ScaledLayer& layer)
      : picture(*layer.picture), solid(layer.opaque) {
    const int w = layer.w;
    const int h = layer.h;
    if (w <= 0 || h <= 0 || picture.width <= 0 || picture.height <= 0) return;
    left = std::max(0LL, clip.x - layer.x);
    const long long top = std::max(0LL, clip.y - layer.y);
    const long long right = std::min<long long>(w, clip.x + clip.width - layer.x);
    const long long bottom = std::min<long long>(h, clip.y + clip.height - layer.y);
    if (left >= right || top >= bottom) return;
    n = static_cast<std::int32_t>(right - left);
    at = static_cast<std::int32_t>(layer.x + left);
    first = layer.y + top;
    end = layer.y + bottom;
    row = Stepper(top, picture.height, h);
    scaled = w != picture.width;
    doubled = w == 2LL * picture.width;
    if (scaled) line.resize(static_cast<std::size_t>(n));
    if (scaled && !doubled) {
      columns.resize(line.size());
      Stepper column(left, picture.width, w);
      for (std::int32_t& c : columns) {
        c = static_cast<std::int32_t>(column.source);
        column.next();
      }
    }
    spans.reserve(FEW_SPANS);
  }

  // Makes `from` and `spans` those of the next canvas row.
  void advance() {
    if (row.source != line_source) {
      const Pixel* source = picture.row(static_cast<int>(row.source));
      if (!scaled) {
        from = source + left;
        find_spans(from, n, 1);
      } else if (doubled) {
        // Half the pixels to look through: the source row's spans, twice as wide. A row with
        // nothing in it is not doubled at all.
        from = line.data();
        find_spans(source + left / 2, static_cast<std::int32_t>((left + n + 1) / 2 - left / 2), 2);
        if (!spans.empty()) double_pixels(line.data(), source, left, n);
      } else {
        for (std::size_t i = 0; i < line.size(); ++i) line[i] = source[columns[i]];
        from = line.data();
        find_spans(from, n, 1);
      }
      line_source = row.source;
    }
    row.next();
  }

  // The opaque spans of `row[0, count)`, whose pixels are each drawn `times` columns wide from the
  // first drawn column on (the first clipped by `left` when doubled), in canvas columns.
  void find_spans(const Pixel* row_pixels, std::int32_t count, std::int32_t times) {
    if (solid) {
      spans.assign(1, {at, at + n});
      few = true;
      return;
    }
    few = opaque_spans(row_pixels, count, spans);
    const auto skipped = times == 1 ? 0 : static_cast<std::int32_t>(left % 2);
    for (Span& s : spans) {
      s = {at + std::max(0, s.start * times - skipped), at + std::min(n, s.end * times - skipped)};
    }
  }

  // The row onto the canvas but where `hidden` says a layer over it is opaque.
  void put(Pixel* canvas_row, std::span<const Span> hidden) const {
    auto copy = [&](std::int32_t a, std::int32_t b) {
      std::memcpy(canvas_row + a, from + (a - at), static_cast<std::size_t>(b - a) * sizeof(Pixel));
    };
    auto mix = [&](std::int32_t a, std::int32_t b) {
      blend(canvas_row + a, from + (a - at), b - a, ANY_BIT);
    };
    if (!few) {
      for_each_shown(hidden, {spans.front().start, at + n}, mix);
      return;
    }
    for (const Span& s : spans) for_each_shown(hidden, s, copy);
  }
};

}  // namespace

void draw_sprite(Image& canvas, const Sprite& sprite, long long x, long long y, bool transparent) {
  const Image& image = sprite.image;
  // The part of the sprite that lands on the canvas, in sprite coordinates.
  const long long left = std::max(0LL, -x);
  const long long top = std::max(0LL, -y);
  const long long right = std::min<long long>(image.width, canvas.width - x);
  const long long bottom = std::min<long long>(image.height, canvas.height - y);
  if (left >= right || top >= bottom) return;

  const auto l = static_cast<std::int32_t>(left);
  const auto r = static_cast<std::int32_t>(right);
  for (auto sy = static_cast<int>(top); sy < bottom; ++sy) {
    const Pixel* from = image.row(sy);
    Pixel* to = canvas.row(static_cast<int>(y + sy));
    auto copy = [&](std::int32_t a, std::int32_t b) {
      std::memcpy(to + (x + a), from + a, static_cast<std::size_t>(b - a) * sizeof(Pixel));
    };
    if (!transparent) {
      copy(l, r);
      continue;
    }
    const Run* run = sprite.runs.data() + sprite.row_runs[static_cast<std::size_t>(sy)];
    const Run* end = sprite.runs.data() + sprite.row_runs[static_cast<std::size_t>(sy) + 1];
    if (end - run > MANY_RUNS) {
      const std::int32_t a = std::max(run->start, l);
      const std::int32_t b = std::min((end - 1)->start + (end - 1)->length, r);
      if (a < b) blend(to + (x + a), from + a, b - a, COLOUR_BITS);
      continue;
    }
    for (; run != end; ++run) {
      const std::int32_t a = std::max(run->start, l);
      const std::int32_t b = std::min(run->start + run->length, r);
      if (a < b) copy(a, b);
    }
  }
}

void draw_layers(Image& canvas, std::span<const ScaledLayer> layers) {
  draw_layers(canvas, layers, {0, 0, canvas.width, canvas.height});
}

void draw_layers(Image& canvas, std::span<const ScaledLayer> layers, const ImageRect& clip) {
  const ImageRect on = clipped(clip, canvas.width, canvas.height);
  if (on.empty()) return;
  std::vector<ScaledRows> drawn;
  drawn.reserve(layers.size());
  long long top = canvas.height;
  long long bottom = 0;
  const ScaledLayer* last = nullptr;
  for (const ScaledLayer& layer : layers) {
    // A layer that repeats the one before it (same picture, same place and size), as a window of
    // many identical placements gives, changes no pixel when drawn over itself: it is skipped.
    const bool again = last != nullptr && last->picture == layer.picture && last->x == layer.x &&
                       last->y == layer.y && last->w == layer.w && last->h == layer.h;
    last = &layer;
    if (again) continue;
    const ScaledRows& rows = drawn.emplace_back(on, layer);
    if (rows.n == 0) {
      drawn.pop_back();
      continue;
    }
    top = std::min(top, rows.first);
    bottom = std::max(bottom, rows.end);
  }
  // Row by row, so that a row of the canvas is still in the cache while every layer is put on it.
  // Each layer skips what the opaque spans of the layers over it hide, worked out from the top.
  std::vector<ScaledRows*> on_row;
  std::vector<Span> hidden;  // what hides each layer of the row, one layer's part after another
  std::vector<std::pair<std::size_t, std::size_t>> part;  // each layer's part of `hidden`
  std::vector<Span> joined;
  for (long long y = top; y < bottom; ++y) {
    Pixel* row = canvas.row(static_cast<int>(y));
    on_row.clear();
    for (ScaledRows& rows : drawn) {
      if (y < rows.first || y >= rows.end) continue;
      rows.advance();
      on_row.push_back(&rows);
    }
    if (on_row.empty()) continue;
    const auto of = [&](std::size_t i) {
      return std::span<const Span>(hidden.data() + part[i].first, part[i].second - part[i].first);
    };
    hidden.clear();
    part.assign(on_row.size(), {0, 0});
    for (std::size_t i = on_row.size() - 1; i > 0; --i) {
      joined.clear();
      join_spans(of(i), on_row[i]->spans, joined);
      part[i - 1] = {hidden.size(), hidden.size() + joined.size()};
      hidden.insert(hidden.end(), joined.begin(), joined.end());
    }
    for (std::size_t i = 0; i < on_row.size(); ++i) on_row[i]->put(row, of(i));
  }
}

void draw_scaled(Image& canvas, const Image& picture, long long x, long long y, int w, int h) {
  const ScaledLayer layer{&picture, x, y, w, h};
  draw_layers(canvas, {&layer, 1});
}

}  // namespace host
