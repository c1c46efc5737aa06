# cmake -DCORPUS=DIR -DSEEDS="glob|glob..." -P seed_corpus.cmake
# Copies every file the globs find into the corpus under its own name, so that seeding again
# replaces the seeds and leaves what the fuzzer added.
string(REPLACE "|" ";" globs "${SEEDS}")
file(MAKE_DIRECTORY ${CORPUS})
set(found 0)
foreach(glob IN LISTS globs)
  file(GLOB files LIST_DIRECTORIES false ${glob})
  foreach(f IN LISTS files)
    get_filename_component(name ${f} NAME)
    file(COPY_FILE ${f} ${CORPUS}/seed_${name} ONLY_IF_DIFFERENT)
    math(EXPR found "${found} + 1")
  endforeach()
endforeach()
message(STATUS "${CORPUS}: ${found} seeds")
