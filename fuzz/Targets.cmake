# Reads fuzz/targets.txt: HALCYRA_FUZZ_TARGETS, the targets' names, and for each NAME
# HALCYRA_FUZZ_SEEDS_<NAME>, the demo course's files it starts from (relative to the build folder).
set(halcyra_fuzz_list ${CMAKE_CURRENT_LIST_DIR}/targets.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${halcyra_fuzz_list})
file(STRINGS ${halcyra_fuzz_list} halcyra_fuzz_lines REGEX "^[^#]")
set(HALCYRA_FUZZ_TARGETS)
foreach(line IN LISTS halcyra_fuzz_lines)
  string(REGEX MATCHALL "[^ \t]+" fields "${line}")
  list(POP_FRONT fields name)
  list(APPEND HALCYRA_FUZZ_TARGETS ${name})
  set(HALCYRA_FUZZ_SEEDS_${name} ${fields})
endforeach()
