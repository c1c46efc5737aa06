/*
 * Reads a module's records once into a Subject and runs a fixed table of small functions over it,
 * one for each named check. A function returns a verdict with a detail, and skips when the record
 * it needs is absent. run_checks then joins that finding to the name and description from the
 * check list. The functions share nothing but the read-only Subject, so none depends on the result
 * of another. A compile-time test holds the table to the order and length of the check list.
 */
#include "host/check/record_checks.h"

#include <iterator>
#include <set>

#include "host/basics/numbers.h"

namespace host {
namespace {

struct Found {
  Verdict verdict = Verdict::pass;
  std::string detail;
};

Found pass(std::string detail = {}) {
  return {Verdict::pass, std::move(detail)};
}
Found fail(std::string detail) {
  return {Verdict::fail, std::move(detail)};
}
Found skip(std::string why) {
  return {Verdict::skip, std::move(why)};
}

// What the checks look at: the records exactly as the host reads them to draw, and the file.
struct Subject {
  // The references point into the caller's input and the RecordsRead in run_checks, so a Subject
  // must not outlive either.
  const CheckInput& input;
  const GAUGESLINKAGE& linkage;
  const HeaderTable& table;
  // May be null: a check that reads through it tests it first and skips.
  GAUGEHDR* header;
  const ChainWalk& chain;
  const MouseWalk& mouse;
  const std::map<std::uint32_t, Bitmap>& art;

  // Takes an index from 0 but counts from 1 in the text, so element(0) describes element 1.
  std::string element(std::size_t i) const { return describe_element(i + 1, *chain.elements[i]); }
};

Found module_id(const Subject& s) {
  if (s.linkage.module_id == GAUGE_MODULE_ID) return pass();
  return fail("module id " + hex_text(s.linkage.module_id));
}

Found link_version(const Subject& s) {
  if (s.linkage.link_version == GAUGE_LINK_VERSION) return pass();
  return fail("link version " + hex_text(s.linkage.link_version));
}

Found header_table(const Subject& s) {
  // The missing end is tested first, since a count means little for a table that was cut off at
  // the limit. Two headers and then a null entry pass this line and fail below with "2 headers".
  if (!s.table.ended) return fail("no null entry within " + std::to_string(MAX_GAUGE_HEADERS));
  if (s.table.headers.empty()) return fail("empty: the first entry is null");
  if (s.table.headers.size() > 1) {
    return fail(std::to_string(s.table.headers.size()) + " headers; a module holds one gauge");
  }
  return pass();
}

Found panels_entry(const Subject& s) {
  if (s.input.file->imports == nullptr) return fail("the module exports no ImportTable");
  // The panels member is taken as the first of a run of entries: entry[0] is the member itself and
  // entry[1] is what follows it in memory.
  const IMPORT_ENTRY* entry = &s.input.file->imports->panels;
  if (entry[0].id != IMPORT_ID_PANELS)
    return fail("the first entry has id " + hex_text(entry[0].id));
  // This holds only before the host connects the module, so the records must be checked before
  // anything fills in the pointer.
  if (entry[0].panels != nullptr)
    return fail("the PANELS pointer is not null before the host writes it");
  // Starts at 1 because entry 0 is the panels entry tested above. It returns at the first end
  // entry, so nothing after that entry is read.
  for (std::size_t i = 1; i < MAX_IMPORT_ENTRIES; ++i) {
    if (entry[i].id == IMPORT_ID_END) return pass();
  }
  return fail("no end entry (id 0) within " + std::to_string(MAX_IMPORT_ENTRIES));
}

Found header_values(const Subject& s) {
  if (s.header == nullptr) return skip("no gauge header");
  const GAUGEHDR& h = *s.header;
  std::string wrong;
  // Gathers every wrong value rather than stopping at the first. A header with no name and size 0
  // gives "no gauge name; default size 0 mm".
  auto note = [&](bool ok, const std::string& what) {
    if (!ok) wrong += (wrong.empty() ? "" : "; ") + what;
  };
  note(h.header_version == GAUGE_HEADER_VERSION,
       "header version " + std::to_string(h.header_version) + ", not 800");
  note(h.gauge_name != nullptr, "no gauge name");
  note(h.elements_list != nullptr, "no element list");
  note(h.mouse_rect != nullptr, "no mouse rectangle list");
  note(h.gauge_callback != nullptr, "no service callback");
  note(h.default_size_mm != 0, "default size 0 mm");
  return wrong.empty() ? pass() : fail(wrong);
}

Found header_name(const Subject& s) {
  if (s.header == nullptr || s.header->gauge_name == nullptr) return skip("no gauge name");
  // The comparison is exact, so names that differ only in upper and lower case fail.
  if (s.input.file_name == s.header->gauge_name) return pass();
  return fail("the gauge is named \"" + std::string(s.header->gauge_name) + "\", the file \"" +
              s.input.file_name + "\"");
}

Found visits_once(const Subject& s) {
  if (s.header == nullptr) return skip("no gauge header");
  // The walk has already found any problem and this check only reports it. A chain with no
  // elements and no problem passes as "0 elements".
  if (!s.chain.problem.empty()) return fail(s.chain.problem);
  return pass(std::to_string(s.chain.elements.size()) + " elements");
}

Found single_child(const Subject& s) {
  if (s.chain.elements.empty()) return skip("no elements");
  for (std::size_t i = 0; i < s.chain.elements.size(); ++i) {
    ELEMENT_HEADER** list = s.chain.elements[i]->child_list;
    if (list == nullptr) continue;
    // A null child_list ends the chain, while a list that exists must hold one child and then
    // null. Entry 1 is read only once entry 0 is known not to be null, so the read stays within a
    // list that ends at its first null.
    if (list[0] == nullptr)
      return fail(s.element(i) + " has an empty child list; end the chain with a null child list");
    if (list[1] != nullptr) return fail(s.element(i) + "'s child list has a second entry");
  }
  return pass();
}

Found failure_lists(const Subject& s) {
  if (s.chain.elements.empty()) return skip("no elements");
  // Holds addresses, not contents: two elements may have equal lists, but not the same one.
  std::set<const FAILURE_RECORD*> seen;
  for (std::size_t i = 0; i < s.chain.elements.size(); ++i) {
    const FAILURE_RECORD* list = s.chain.elements[i]->failure_list;
    if (list == nullptr) return fail(s.element(i) + " has no failure list");
    // The first record must be all zero, which makes the list empty. Later records are not looked
    // at.
    if (list->failure_key != 0 || list->action != 0 || list->reserved != 0) {
      return fail(s.element(i) + "'s failure list names a failure");
    }
    if (!seen.insert(list).second) return fail(s.element(i) + " shares its failure list");
  }
  return pass();
}

Found root(const Subject& s) {
  if (s.chain.elements.empty()) return skip("no elements");
  const ELEMENT_HEADER& r = *s.chain.elements.front();
  if (r.element_type != ELEMENT_TYPE_STATIC_IMAGE) return fail("the root is " + s.element(0));
  if (r.position.x != 0 || r.position.y != 0) {
    return fail("the root sits at (" + std::to_string(r.position.x) + ", " +
                std::to_string(r.position.y) + ")");
  }
  return pass();
}

Found element_records(const Subject& s) {
  if (s.chain.elements.empty()) return skip("no elements");
  for (std::size_t i = 0; i < s.chain.elements.size(); ++i) {
    ELEMENT_HEADER& e = *s.chain.elements[i];
    const std::string what = s.element(i);
    // Compared by address: an equal copy of the header elsewhere in the module fails.
    if (e.gauge_header != s.header) return fail(what + " points to another gauge header");
    switch (e.element_type) {
      case ELEMENT_TYPE_STATIC_IMAGE:
        break;
      case ELEMENT_TYPE_ICON: {
        const ELEMENT_ICON& icon = icon_record(e);
        if (icon.switch_type != ICON_SWITCH_TYPE_SET_INDEX) {
          return fail(what + " has switch mode " + std::to_string(icon.switch_type) + ", not 3");
        }
        // The valid range is 1 to MAX_ICON_FRAMES, both included.
        if (icon.frame_count == 0 || icon.frame_count > MAX_ICON_FRAMES) {
          return fail(what + " has " + std::to_string(icon.frame_count) + " frames");
        }
        if (icon.value_callback == nullptr) return fail(what + " has no value callback");
        break;
      }
      case ELEMENT_TYPE_SLIDER: {
        const ELEMENT_SLIDER& slider = slider_record(e);
        // Both axes need a callback, even for a slider that moves along one of them.
        if (slider.value_callback_x == nullptr || slider.value_callback_y == nullptr) {
          return fail(what + " lacks a value callback for an axis");
        }
        break;
      }
      default:
        return fail(what + ": kind " + std::to_string(e.element_type) + " is not drawn");
    }
  }
  return pass();
}

// True for a record that carries nothing: the box, help id, flags, event id and data are 0, the
// function is null, and the cursor is CURSOR_NONE, which is not 0 and so must be set explicitly.
bool empty_frame_record(const MOUSERECT& r) {
  return r.relative_box.x == 0 && r.relative_box.y == 0 && r.relative_box.width == 0 &&
         r.relative_box.height == 0 && r.cursor == CURSOR_NONE && r.help_id == 0 &&
         r.mouse_flags == 0 && r.event_id == 0 && r.mouse_function == nullptr && r.api_data == 0;
}

Found mouse_shape(const Subject& s) {
  if (s.header == nullptr || s.header->mouse_rect == nullptr)
    return skip("no mouse rectangle list");
  if (!s.mouse.ended) return fail("no end of list within " + std::to_string(MAX_MOUSE_RECTS));
  const std::vector<MOUSERECT*>& r = s.mouse.records;
  const std::size_t n = r.size();
  auto record = [](std::size_t i) { return "record " + std::to_string(i + 1); };
  // The length is tested first, so r[0] exists and n - 2 cannot wrap below zero. With one child n
  // is 4: parent at 0, child at 1, end of parent at 2, end of list at 3.
  if (n < 3 || r[0]->rect_type != MOUSE_RECT_PARENT ||
      r[n - 2]->rect_type != MOUSE_RECT_END_PARENT) {
    return fail("the list is not parent, children, end of parent, end of list");
  }
  // Visits records 1 to n - 3, those between the parent and its end. For n = 4 that is record 1
  // alone, and for n = 3 there is none.
  for (std::size_t i = 1; i + 2 < n; ++i) {
    if (r[i]->rect_type != MOUSE_RECT_CHILD) {
      return fail(record(i) + " is a " + mouse_kind_name(r[i]->rect_type) + " among the children");
    }
  }
  // The parent, the end of parent and the end of list only frame the children, so they must be
  // empty. Since n is at least 3, these are three different records.
  for (std::size_t i : {std::size_t{0}, n - 2, n - 1}) {
    if (!empty_frame_record(*r[i])) {
      return fail(record(i) + " (" + mouse_kind_name(r[i]->rect_type) +
                  ") should have box (0, 0, 0, 0), cursor -1 and nothing else");
    }
  }
  // The three frame records are taken off the count. A list without children passes with 0.
  return pass(std::to_string(n - 3) + " child rectangles");
}

Found mouse_children(const Subject& s) {
  if (!s.mouse.ended) return skip("no mouse rectangle list to read");
  for (std::size_t i = 0; i < s.mouse.records.size(); ++i) {
    const MOUSERECT& r = *s.mouse.records[i];
    if (r.rect_type != MOUSE_RECT_CHILD) continue;
    // Counts over the whole list, parent included, so the first child of a well-formed list is
    // rectangle 2. The numbers agree with the records named by mouse_shape.
    const std::string what = "rectangle " + std::to_string(i + 1);
    if (r.mouse_function == nullptr) return fail(what + " has no click function");
    if (r.relative_box.width <= 0 || r.relative_box.height <= 0)
      return fail(what + " has an empty box");
    // Other flags may be set as well; only the left single click is required.
    if ((r.mouse_flags & MOUSE_LEFTSINGLE) == 0) {
      return fail(what + " has flags " + hex_text(r.mouse_flags) + ", which name no left click");
    }
  }
  return pass();
}

Found element_bitmaps(const Subject& s) {
  if (s.chain.elements.empty()) return skip("no elements");
  for (std::size_t i = 0; i < s.chain.elements.size(); ++i) {
    bool any = false;
    for (std::uint32_t id : bitmap_ids(*s.chain.elements[i])) {
      // at() throws for an id that is not in the map, so the reader must have put every id that
      // bitmap_ids gives into art, even those without a bitmap.
      const Bitmap& b = s.art.at(id);
      // An unreadable bitmap fails at once, while a missing one is accepted as long as another is
      // present. An icon with one bitmap present and two missing passes here, and icon_frames then
      // lists the two.
      if (b.status == BitmapStatus::unreadable) {
        return fail("bitmap " + std::to_string(id) + " of " + s.element(i) + ": " + b.problem);
      }
      any = any || b.status == BitmapStatus::present;
    }
    if (!any) return fail(s.element(i) + " has no bitmap to draw");
  }
  return pass();
}

Found icon_frames(const Subject& s) {
  if (s.chain.elements.empty()) return skip("no elements");
  std::string missing;
  for (std::size_t i = 0; i < s.chain.elements.size(); ++i) {
    const ELEMENT_HEADER& e = *s.chain.elements[i];
    if (e.element_type != ELEMENT_TYPE_ICON) continue;
    const std::vector<std::uint32_t> ids = bitmap_ids(e);
    for (std::size_t f = 0; f < ids.size(); ++f) {
      if (s.art.at(ids[f]).status != BitmapStatus::missing) continue;
      // Frames are counted from 0 and elements from 1, so the third frame of the first element
      // reads as frame 2 of element 1.
      missing += (missing.empty() ? "" : ", ") + s.element(i) + " frame " + std::to_string(f) +
                 " (bitmap " + std::to_string(ids[f]) + ")";
    }
  }
  if (missing.empty()) return pass();
  // A frame without a bitmap is a legal dark state: the icon draws nothing there.
  return {Verdict::info, "no bitmap, draws nothing (a dark frame): " + missing};
}

// Ties an entry of the shared check list to the function that decides it. The reference must be to
// the list's own entry, since in_list_order compares addresses.
struct Check {
  const checks::Check& check;
  Found (*run)(const Subject&);
};

// A new check goes into the shared list and into this table at the same place, or the build stops
// at the static_assert.
constexpr Check record_checks[] = {
    {checks::named("linkage.module-id"), module_id},
    {checks::named("linkage.link-version"), link_version},
    {checks::named("linkage.header-table"), header_table},
    {checks::named("imports.panels-entry"), panels_entry},
    {checks::named("header.values"), header_values},
    {checks::named("header.name"), header_name},
    {checks::named("chain.visits-once"), visits_once},
    {checks::named("chain.single-child"), single_child},
    {checks::named("chain.failure-lists"), failure_lists},
    {checks::named("chain.root"), root},
    {checks::named("chain.records"), element_records},
    {checks::named("mouse.shape"), mouse_shape},
    {checks::named("mouse.children"), mouse_children},
    {checks::named("bitmaps.elements"), element_bitmaps},
    {checks::named("bitmaps.icon-frames"), icon_frames},
};
// Every record check of the list runs here, in its order, after the part's own two.
consteval bool in_list_order() {
  // records_walk comes just before the first check of this table, so the walk through the list
  // starts one past it and moves on by one for each row.
  const checks::Check* next = &checks::records_walk + 1;
  for (const Check& c : record_checks) {
    if (&c.check != next++) return false;
  }
  // The order test alone would accept a table that ends too early. The 15 rows here and the part's
  // own two must make 17.
  return std::size(record_checks) + 2 == checks::count_of(Part::records);
}
static_assert(in_list_order());

}  // namespace

// Needs a non-null input.file whose linkage is present, as both are dereferenced without a test.
std::vector<CheckResult> run_checks(const CheckInput& input) {
  // Kept in a local for the whole run, because the Subject below refers into it.
  const RecordsRead read = read_records(*input.file, input.file_name);
  const LoadedGauge& g = read.gauge;
  const Subject s{input, *g.file.linkage, read.table, g.header, g.chain, g.mouse, g.art};
  std::vector<CheckResult> results;
  for (const Check& c : record_checks) {
    Found f = c.run(s);
    // Moves the detail out of the finding, which is not used again.
    results.push_back({c.check.name, c.check.description, f.verdict, std::move(f.detail)});
  }
  return results;
}

}  // namespace host
