// Compositing timed against a memcpy of the same bytes, in the same run: a 344 x 400 gauge of
// five layers; when a panel file is given, its first window drawn as the cockpit preview draws
// it, at twice its size; and a window of 256 placeholders timed against the same window with only
// its background. Prints figures; it asserts nothing about them.
//   compositor_bench [--frames N] [--panel FILE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/drawing/compositor.h"
#include "host/files/files.h"
#include "host/panel/panel_file.h"
#include "host/panel/panel_run.h"

namespace {

using host::Image;
using host::Pixel;
using host::Sprite;

constexpr int WIDTH = 344;
constexpr int HEIGHT = 400;

struct Layer {
  Sprite sprite;
  int x = 0;
  int y = 0;
};

// A lever: a shaft with a knob on top, black (see-through) around both.
Image lever(int w, int h, Pixel colour) {
  Image image(w, h, host::rgb(0, 0, 0));
  for (int y = 0; y < h; ++y) {
    const bool knob = y < h / 5;
    const int half = knob ? w / 2 - 2 : w / 6;
    for (int x = w / 2 - half; x < w / 2 + half; ++x) image.at(x, y) = colour;
  }
  return image;
}

// The face: opaque but for black rounded-off corners, so that the edge rows have several runs.
Image face() {
  Image image(WIDTH, HEIGHT, host::rgb(60, 60, 64));
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      const int dx = std::min(x, WIDTH - 1 - x);
      const int dy = std::min(y, HEIGHT - 1 - y);
      if (dx + dy < 12) image.at(x, y) = host::rgb(0, 0, 0);
      if ((x / 8 + y / 8) % 2 == 0) image.at(x, y) |= 0x000808;  // texture, still not black
    }
  }
  return image;
}

// A full-canvas layer striped with see-through columns: many runs in every row.
Image striped(Pixel colour, int period) {
  Image image(WIDTH, HEIGHT, colour);
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = (y / 3) % period; x < WIDTH; x += period) image.at(x, y) = host::rgb(0, 0, 0);
  }
  return image;
}

struct Figures {
  double composite_ns = 0;
  double copy_ns = 0;
  std::size_t bytes = 0;
  std::size_t runs = 0;
};

constexpr int BATCHES = 15;

// Nanoseconds per call of each, best of BATCHES batches: the least disturbed. The batches of the
// two alternate, so that both meet the machine in the same states; a ratio of batches timed apart
// swings with whatever else runs.
template <class F, class G>
std::pair<double, double> best_of_alternating(int calls, F&& f, G&& g) {
  const auto per_call = [calls](auto& fn) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) fn();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / calls;
  };
  std::pair<double, double> best{1e300, 1e300};
  for (int batch = 0; batch < BATCHES; ++batch) {
    best.first = std::min(best.first, per_call(f));
    best.second = std::min(best.second, per_call(g));
  }
  return best;
}

Figures measure(const std::vector<Layer>& layers, int frames) {
  Image canvas(WIDTH, HEIGHT);
  Figures f;
  for (const Layer& l : layers) {
    f.bytes += l.sprite.image.pixels.size() * sizeof(Pixel);
    f.runs += l.sprite.runs.size();
  }
  // The same bytes, copied flat from each layer into a buffer of the layer's size.
  std::vector<std::vector<Pixel>> targets;
  for (const Layer& l : layers) targets.emplace_back(l.sprite.image.pixels.size());
  std::tie(f.composite_ns, f.copy_ns) = best_of_alternating(
      frames,
      [&] {
        for (const Layer& l : layers) host::draw_sprite(canvas, l.sprite, l.x, l.y, true);
      },
      [&] {
        for (std::size_t i = 0; i < layers.size(); ++i) {
          std::memcpy(targets[i].data(), layers[i].sprite.image.pixels.data(),
                      targets[i].size() * sizeof(Pixel));
        }
      });
  volatile Pixel keep = canvas.at(WIDTH / 2, HEIGHT / 2) ^ targets[0][0];
  (void)keep;
  return f;
}

// A gauge's picture as draw() leaves it: drawn where its bitmaps are, NOTHING in a border and a
// see-through hole.
Image gauge_picture(int w, int h) {
  Image image(w, h);
  for (int y = h / 8; y < h - h / 8; ++y) {
    for (int x = w / 8; x < w - w / 8; ++x) {
      const bool hole = x > w / 3 && x < w / 2 && y > h / 3 && y < h / 2;
      if (!hole) image.at(x, y) = host::rgb(x, y, 90);
    }
  }
  return image;
}

// The panel window's background, opaque as a decoded bitmap is, drawn 1:1 over the whole canvas,
// then each placement's picture scaled to its place, all at `zoom` times the panel's units.
void cockpit(const std::string& panel_file, int frames) {
  const std::vector<host::PanelWindow> windows =
      host::parse_panel_file(host::read_text_file(panel_file, "a panel file"), panel_file);
  if (windows.empty() || !windows[0].width || !windows[0].height) {
    std::printf("%s: no window with size_mm= to draw\n", panel_file.c_str());
    return;
  }
  constexpr int ZOOM = 2;
  const host::PanelWindow& window = windows[0];
  const int width = *windows[0].width * ZOOM;
  const int height = *windows[0].height * ZOOM;
  const Image background(width, height, host::rgb(30, 32, 36));
  struct Placed {
    Image picture;
    long long x, y;
    int w, h;
  };
  std::vector<Placed> placed;
  for (const host::PanelGauge& g : window.gauges) {
    const int w = g.width.value_or(64);
    const int h = g.height.value_or(w);
    placed.push_back({gauge_picture(w, h), g.x * ZOOM, g.y * ZOOM, w * ZOOM, h * ZOOM});
  }
  Image canvas(width, height);
  // As render_panel composes it: the background, then every placement's picture, in one pass.
  std::vector<host::ScaledLayer> layers = {{&background, 0, 0, width, height, true}};
  for (const Placed& p : placed) layers.push_back({&p.picture, p.x, p.y, p.w, p.h});
  std::vector<Pixel> copy(canvas.pixels.size());
  const auto [pass_ns, copy_ns] = best_of_alternating(
      frames, [&] { host::draw_layers(canvas, layers); },
      [&] { std::memcpy(copy.data(), background.pixels.data(), copy.size() * sizeof(Pixel)); });
  volatile Pixel keep = canvas.at(width / 2, height / 2) ^ copy[0];
  (void)keep;
  std::printf("%-34s %9.0f ns/frame  memcpy of the panel %7zu bytes %8.0f ns  ratio %.2f\n",
              "cockpit panel, background 1:1", pass_ns, copy.size() * sizeof(Pixel), copy_ns,
              pass_ns / copy_ns);
  std::printf("  (%s [%s] at %dx: %d x %d, %zu gauges scaled onto it)\n", panel_file.c_str(),
              window.section.c_str(), ZOOM, width, height, placed.size());
}

// A 24-bit bottom-up .bmp file of w x h in one colour, as a panel's background is stored.
std::vector<std::uint8_t> bmp_file(int w, int h) {
  const std::uint32_t row = (static_cast<std::uint32_t>(w) * 3 + 3) / 4 * 4;
  const std::uint32_t size = 54 + row * static_cast<std::uint32_t>(h);
  std::vector<std::uint8_t> bytes(size, 0x50);
  const auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes[at + static_cast<std::size_t>(i)] = (v >> (8 * i)) & 0xFF;
  };
  put(0, 0x4D42, 2);  // "BM"
  put(2, size, 4);
  put(6, 0, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(w), 4);
  put(22, static_cast<std::uint32_t>(h), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (std::size_t at = 30; at < 54; ++at) bytes[at] = 0;
  return bytes;
}

// The most gauges a window holds, none of which can run here: every one a placeholder, drawn
// once with the background, so that a frame costs what the background's does.
void placeholders(int frames) {
  host::Loader nowhere;
  nowhere.shield = host::unshielded();
  nowhere.find = [](const std::string& folder, std::string_view) {
    return host::FoundFile{.path = {}, .why_not = {}, .nearest = {}, .looked_in = folder};
  };
  std::string crowded = "[Window00]\nsize_mm=560,600\nfile=back.bmp\n";
  const std::string bare = crowded;
  for (std::size_t i = 0; i < host::MAX_WINDOW_GAUGES; ++i) {
    crowded += "gauge" + std::to_string(i) + "=other_" + std::to_string(i) + "!g, " +
               std::to_string(i % 16 * 35) + ", " + std::to_string(i / 16 * 37) + ", 34, 36\n";
  }
  const auto run_of = [&](const std::string& text) {
    const host::PanelSource source{
        .path = "p.cfg",
        .read_background = [](const std::string&) { return bmp_file(560, 600); },
        .find_background = host::as_named};
    return std::make_unique<host::PanelRun>(nowhere, source,
                                            host::parse_panel_file(text, "p.cfg").at(0));
  };
  const auto held = run_of(crowded);
  const auto background = run_of(bare);
  const auto [held_ns, background_ns] = best_of_alternating(
      frames, [&] { held->draw(); }, [&] { background->draw(); });
  std::printf("%-34s %9.0f ns/frame  its background alone %8.0f ns  ratio %.2f\n",
              "256 placeholders on a 560 x 600 bmp", held_ns, background_ns,
              held_ns / background_ns);
}

void report(const char* name, const Figures& f) {
  std::printf(
      "%-34s %9.0f ns/frame  memcpy of the same %7zu bytes %8.0f ns  ratio %.2f  (%zu runs)\n",
      name, f.composite_ns, f.bytes, f.copy_ns, f.composite_ns / f.copy_ns, f.runs);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 2000;
  std::string panel;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--frames") frames = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--panel") panel = argv[i + 1];
  }

  // Like the throttle quadrant: the face, then a speed-brake lever, two thrust levers, a flap
  // lever.
  std::vector<Layer> quadrant;
  quadrant.push_back({host::make_sprite(face()), 0, 0});
  quadrant.push_back({host::make_sprite(lever(56, 180, host::rgb(200, 200, 200))), 20, 120});
  quadrant.push_back({host::make_sprite(lever(70, 240, host::rgb(40, 40, 40))), 110, 60});
  quadrant.push_back({host::make_sprite(lever(70, 240, host::rgb(40, 40, 40))), 180, 60});
  quadrant.push_back({host::make_sprite(lever(56, 180, host::rgb(220, 220, 220))), 270, 140});

  // Harder: five full-size layers, four of them striped with see-through columns.
  std::vector<Layer> full;
  full.push_back({host::make_sprite(face()), 0, 0});
  for (int period : {7, 11, 13, 17})
    full.push_back({host::make_sprite(striped(host::rgb(9, 90, 200), period)), 0, 0});

  std::printf(
      "compositing a %d x %d gauge of five layers, best of %d alternating batches of %d frames\n",
      WIDTH, HEIGHT, BATCHES, frames);
  report("throttle-like (face + 4 levers)", measure(quadrant, frames));
  report("five full layers, striped", measure(full, frames));
  if (!panel.empty()) cockpit(panel, std::max(1, frames / 10));
  placeholders(std::max(1, frames / 10));
  return 0;
}
