/*
 * Hands the benchmark the records of a gauge linked into the program, so opening needs no
 * argument.
 */
#include "bench/module_records.h"
#include "frame/exports.h"

namespace bench {

bool open_module(int&, char**&) {
  return true;
}

GAUGESLINKAGE& module_linkage() {
  return Linkage;
}

IMPORT_TABLE& module_imports() {
  return ImportTable;
}

}  // namespace bench
