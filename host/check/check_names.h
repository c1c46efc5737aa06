// The checks that run apart from the file's structure, by name and what passing means: written
// once, for the checks that report them and for the parent that must hear of each.
#pragma once

namespace host::checks {

struct Name {
  const char* name;
  const char* description;
};

inline constexpr Name load_module{"load.module",
                                  "the loader (Windows', or ours on Linux) loads it and it exports Linkage"};
inline constexpr Name records_walk{"records.walk", "the records can be read without a fault"};
inline constexpr Name values_no_fault{
    "values.no-fault",
    "every value callback answers NaN, infinities, denormals, zeros, huge, negative and random "
    "values on every token without a fault or an exception"};
inline constexpr Name values_repeatable{
    "values.repeatable",
    "the same value gives the same answer and the same events where the callback keeps no state"};
inline constexpr Name clicks_no_fault{
    "clicks.no-fault",
    "random presses, holds and releases over the whole gauge, random event results: no fault"};
inline constexpr Name clicks_return_zero{"clicks.return-zero", "every click function returns 0"};
inline constexpr Name lifecycle_rounds{
    "lifecycle.rounds",
    "load, place twice, run frames, kill both, unload, many times, without a fault"};
inline constexpr Name lifecycle_sound_library{
    "lifecycle.sound-library",
    "after the last pre-kill of every round no PanelTone remains loaded"};
inline constexpr Name lifecycle_handles{
    "lifecycle.handles", "the process's handle count does not grow from round to round"};
inline constexpr Name lifecycle_memory{
    "lifecycle.memory", "the process's private memory does not grow from round to round"};

}  // namespace host::checks
