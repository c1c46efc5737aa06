// What the page's script may call in the engine (panel_engine.cpp defines each): the build makes
// the link's exported names and the script's bindings, engine_calls.js, from these declarations,
// so that the two sides cannot name different functions. A `const char*` crosses as a string, a
// `void` result as none, anything else as a number.
#pragma once

#include <cstdint>

extern "C" {
const char* panel_version();
double panel_most_bytes();
// Comes first: it drops the text, offers and file bytes of the opening before, so panel_offer and
// panel_file calls made earlier are lost.
char* panel_text(double bytes);
void panel_offer(const char* path);
// The text handed back lies in one static buffer shared with other calls such as panel_windows and
// panel_areas, so the script must copy it before the next call.
const char* panel_wanted(const char* name, double bytes, const char* window);
double panel_most_file_bytes();
std::uint8_t* panel_file(const char* path, double bytes);
// Whichever of panel_wanted and panel_open runs first parses the text and settles the window; the
// other reuses that, so a different window passed later has no effect. Afterwards the text is
// gone, and another opening starts again at panel_text.
const char* panel_open(const char* name, double bytes, const char* window);
void panel_offer_sample_files();
const char* panel_open_sample(const char* window);
const char* panel_windows();
const char* panel_notes();
const char* panel_modules();
int panel_running();
int panel_width();
int panel_height();
void panel_set_zoom(int up, int down);
int panel_picture_width();
int panel_picture_height();
const std::uint32_t* panel_frame();
const std::uint32_t* panel_picture();
const int* panel_changed();
const char* panel_error();
double panel_frame_number();
void panel_set(std::uint32_t token, double value);
double panel_get(std::uint32_t token);
void panel_responses(int on);
void panel_queue_result(std::uint32_t event_id, std::int32_t result);
void panel_clear_results();
int panel_press(int x, int y);
void panel_release();
const char* panel_cursor(int x, int y);
const char* panel_areas();
int panel_press_area(int i);
const char* panel_readme_state();
const char* panel_controls();
int panel_events_waiting();
const char* panel_take_events();
const char* panel_layout_placements();
const char* panel_layout_modules();
// A successful edit rebuilds the list of click areas, so an index taken from panel_areas before it
// may no longer fit panel_press_area. The new picture reaches the canvas bytes with the next
// panel_frame or panel_picture.
const char* panel_layout_move(int i, int x, int y, int continuing);
const char* panel_layout_resize(int i, int width, int height, int aspect, int continuing);
const char* panel_layout_own_size(int i);
const char* panel_layout_add(const char* module, int x, int y);
const char* panel_layout_remove(const char* chosen);
const char* panel_layout_move_by(const char* chosen, int dx, int dy, int continuing);
const char* panel_layout_resize_by(const char* chosen, int dw, int dh);
const char* panel_layout_align(const char* chosen, int by);
const char* panel_layout_distribute(const char* chosen, int across);
const char* panel_layout_match_size(const char* chosen);
const char* panel_layout_undo();
const char* panel_layout_redo();
int panel_layout_undos();
int panel_layout_redos();
const char* panel_layout_snap(const char* chosen, int x, int y, int width, int height, int dx,
                              int dy, int pitch, int reach);
const char* panel_layout_lines(const char* chosen);
char* panel_layout_text(double bytes);
const char* panel_layout_paste();
const char* panel_layout_type(int continuing);
const char* panel_layout_write();
// Points into text the page keeps: the next panel_layout_write or opening of a panel replaces it.
const std::uint8_t* panel_layout_written(int section);
double panel_layout_bytes(int section);
}
