/*
 * Builds the checks that tests run on decoded bitmaps. Each factory returns a function that takes
 * a Bmp and gives back an empty string when the image passes, or a sentence saying what is wrong
 * and where. Most scan a box cut to the image, either testing pixels one by one or comparing the
 * span of matching pixels with an expected box. Pure black is treated as the transparent colour,
 * so ink means whatever is not black.
 */
#include "tests/art_generator/pixel_checks.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace art_test {
namespace {

constexpr int DARK = 80;  // brightest a groove pixel may be

// A box wholly outside the image comes back with its right below its left or its bottom above its
// top, so loops over it do not run.
Box clipped(const Box& b, const Bmp& bmp) {
  return {std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, bmp.width - 1),
          std::min(b.bottom, bmp.height - 1)};
}

std::string at(int x, int y, Colour c) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + describe(c);
}

// Starts from the first match and stretches to take in each later one: a match at (7, 2) and then
// one at (3, 5) give columns 3-7, rows 2-5. Returns nothing when no pixel matches.
std::optional<Box> bounding_box(const Bmp& bmp, const Box& band, const PixelTest& test) {
  std::optional<Box> found;
  const Box b = clipped(band, bmp);
  for (int y = b.top; y <= b.bottom; ++y) {
    for (int x = b.left; x <= b.right; ++x) {
      if (!test(bmp.at(x, y))) continue;
      if (!found) {
        found = Box{x, y, x, y};
      } else {
        found = Box{std::min(found->left, x), std::min(found->top, y), std::max(found->right, x),
                    std::max(found->bottom, y)};
      }
    }
  }
  return found;
}

}  // namespace

std::string describe(const Box& b) {
  return "columns " + std::to_string(b.left) + "-" + std::to_string(b.right) + ", rows " +
         std::to_string(b.top) + "-" + std::to_string(b.bottom);
}

// All three channels must be bright, which is stricter than is_lettering: yellow (255, 255, 0) has
// luma 226 and counts as lettering, but not as white.
bool is_marking_white(Colour c) {
  return c.r >= 200 && c.g >= 200 && c.b >= 200;
}

bool is_lettering(Colour c) {
  return luma(c) >= 190;
}

// The basis of the plain colour checks below. The lambda copies its captures because the check is
// run after this call has returned. It counts all failing pixels but describes only the first in
// reading order; a box cut to nothing passes.
Check every_pixel_in(Box box, PixelTest test, std::string what) {
  return [=](const Bmp& bmp) -> std::string {
    const Box b = clipped(box, bmp);
    int failing = 0;
    std::string first;
    for (int y = b.top; y <= b.bottom; ++y) {
      for (int x = b.left; x <= b.right; ++x) {
        if (test(bmp.at(x, y))) continue;
        if (failing++ == 0) first = at(x, y, bmp.at(x, y));
      }
    }
    if (failing == 0) return {};
    return std::to_string(failing) + " pixels of " + describe(b) + " are not " + what + "; first " +
           first;
  };
}

Check all_black(Box box) {
  return every_pixel_in(box, is_black, "pure black");
}

Check no_black(Box box) {
  return every_pixel_in(
      box, [](Colour c) { return !is_black(c); }, "free of pure black");
}

Check all_colour(Box box, Colour c) {
  return every_pixel_in(
      box, [c](Colour p) { return p == c; }, describe(c));
}

// Matches colours exactly, so a blended edge pixel fails unless its colour is listed as well.
Check only_colours(Box box, std::vector<Colour> allowed) {
  return every_pixel_in(
      box,
      [allowed](Colour p) { return std::find(allowed.begin(), allowed.end(), p) != allowed.end(); },
      "one of the allowed colours");
}

// Compares the image with a mask: black wherever `black_here` says so and nowhere else, stopping
// at the first mismatch.
Check black_exactly(std::function<bool(int x, int y)> black_here, int count) {
  return [=](const Bmp& bmp) -> std::string {
    int black = 0;
    for (int y = 0; y < bmp.height; ++y) {
      for (int x = 0; x < bmp.width; ++x) {
        const bool is = is_black(bmp.at(x, y));
        if (is != black_here(x, y)) {
          return at(x, y, bmp.at(x, y)) + (is ? ": black where art must show"
                                              : ": not black where the image must be transparent");
        }
        black += is ? 1 : 0;
      }
    }
    // By now every pixel agrees with `black_here`, so this count really tests the mask itself and
    // the image's size against a number given separately.
    if (black != count) {
      return std::to_string(black) + " pure black pixels, not " + std::to_string(count);
    }
    return {};
  };
}

// Compares only the outer span of the matching pixels, so gaps inside it go unnoticed. The band
// must reach beyond `expected`, or pixels spilling over its edge are never seen.
Check bounds(Box band, PixelTest test, Box expected, std::string what) {
  return [=](const Bmp& bmp) -> std::string {
    const std::optional<Box> found = bounding_box(bmp, band, test);
    if (!found) return "no " + what + " pixel in " + describe(clipped(band, bmp));
    if (*found != expected) {
      return what + " pixels span " + describe(*found) + ", not " + describe(expected);
    }
    return {};
  };
}

Check ink_bounds(Box band, Box expected) {
  return bounds(
      band, [](Colour c) { return !is_black(c); }, expected, "non-black");
}

// Looks slightly beyond the mark, so that white pixels touching its outside widen the span and
// fail the check.
Check marking(Box mark) {
  return bounds(mark.grown(1), is_marking_white, mark, "white");
}

// Judges averages, not single pixels, and leaves black out because it is transparent. Both
// brightness limits are allowed values, and the means are rounded down.
Check tone(Box box, int low, int high, int max_tint) {
  return [=](const Bmp& bmp) -> std::string {
    const Box b = clipped(box, bmp);
    long sum = 0;
    long r = 0;
    long g = 0;
    long bl = 0;
    long n = 0;
    for (int y = b.top; y <= b.bottom; ++y) {
      for (int x = b.left; x <= b.right; ++x) {
        const Colour c = bmp.at(x, y);
        if (is_black(c)) continue;
        sum += luma(c);
        r += c.r;
        g += c.g;
        bl += c.b;
        ++n;
      }
    }
    // Has to come before the divisions by n below.
    if (n == 0) return "nothing but black in " + describe(b);
    const long mean = sum / n;
    if (mean < low || mean > high) {
      return "mean brightness " + std::to_string(mean) + " in " + describe(b) + ", outside " +
             std::to_string(low) + "-" + std::to_string(high);
    }
    // Tint is how far the channel furthest from grey strays: means of (120, 110, 100) give grey
    // 110 and tint 10, which passes with max_tint 10 and fails with 9.
    const long grey = (r + g + bl) / (3 * n);
    const long tint =
        std::max({std::labs(r / n - grey), std::labs(g / n - grey), std::labs(bl / n - grey)});
    if (tint > max_tint) {
      return "mean colour (" + std::to_string(r / n) + ", " + std::to_string(g / n) + ", " +
             std::to_string(bl / n) + ") in " + describe(b) + " is not grey";
    }
    return {};
  };
}

Check ink_in_every_row(Box band, int max_width) {
  return [=](const Bmp& bmp) -> std::string {
    const Box b = clipped(band, bmp);
    for (int y = b.top; y <= b.bottom; ++y) {
      const std::optional<Box> row =
          bounding_box(bmp, {b.left, y, b.right, y}, [](Colour c) { return !is_black(c); });
      if (!row) return "row " + std::to_string(y) + " has no ink";
      // The width runs from the first inked pixel to the last, gaps included: ink at columns 4 and
      // 9 counts as 6 wide.
      if (row->width() > max_width) {
        return "row " + std::to_string(y) + " is inked " + std::to_string(row->width()) +
               " wide, more than " + std::to_string(max_width);
      }
    }
    return {};
  };
}

// Tests a cross through the middle, then the pixel just past each of its four ends, which must be
// brighter. A groove of columns 10-14, rows 20-60 is read along row 40 and column 12, then at (9,
// 40), (15, 40), (12, 19) and (12, 61). Nothing is clipped, so the groove must lie at least one
// pixel inside the image.
Check dark_groove(Box groove) {
  return [=](const Bmp& bmp) -> std::string {
    const int mid_x = (groove.left + groove.right) / 2;
    const int mid_y = (groove.top + groove.bottom) / 2;
    for (int x = groove.left; x <= groove.right; ++x) {
      if (luma(bmp.at(x, mid_y)) > DARK) return at(x, mid_y, bmp.at(x, mid_y)) + ": not dark";
    }
    for (int y = groove.top; y <= groove.bottom; ++y) {
      if (luma(bmp.at(mid_x, y)) > DARK) return at(mid_x, y, bmp.at(mid_x, y)) + ": not dark";
    }
    for (const auto& [x, y] :
         {std::pair{groove.left - 1, mid_y}, std::pair{groove.right + 1, mid_y},
          std::pair{mid_x, groove.top - 1}, std::pair{mid_x, groove.bottom + 1}}) {
      if (luma(bmp.at(x, y)) <= DARK) return at(x, y, bmp.at(x, y)) + ": dark outside the groove";
    }
    return {};
  };
}

// Groups consecutive rows with matching pixels into lines, then checks how many there are and that
// each is centred by itself.
Check centred_lines(PixelTest test, int lines) {
  return [=](const Bmp& bmp) -> std::string {
    std::vector<Box> found;
    bool in_line = false;
    for (int y = 0; y < bmp.height; ++y) {
      const std::optional<Box> row = bounding_box(bmp, {0, y, bmp.width - 1, y}, test);
      // A blank row closes the current line, so the next matching row starts a new one.
      if (!row) {
        in_line = false;
        continue;
      }
      if (!in_line) found.push_back(*row);
      // Taken again for every row, since push_back may move the elements and leave an older
      // reference dangling.
      Box& line = found.back();
      line = {std::min(line.left, row->left), line.top, std::max(line.right, row->right), y};
      in_line = true;
    }
    if (static_cast<int>(found.size()) != lines) {
      return std::to_string(found.size()) + " lines of lettering, not " + std::to_string(lines);
    }
    for (const Box& line : found) {
      const int left_margin = line.left;
      const int right_margin = bmp.width - 1 - line.right;
      // A difference of one is allowed because an odd remainder cannot be split evenly: lettering
      // 7 wide in an image 20 wide has margins of 6 and 7.
      if (std::abs(left_margin - right_margin) > 1) {
        return "lettering at " + describe(line) + " is not centred";
      }
    }
    return {};
  };
}

}  // namespace art_test
