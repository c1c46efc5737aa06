# Fails when the picture kept in git differs from the one just rendered, byte for byte (our PNG
# writer is deterministic), and says how to bring it up to date.
#   cmake -DRENDERED=new.png -DKEPT=docs/cockpit.png -P same_picture.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${RENDERED} ${KEPT}
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${KEPT} is not what the gauges draw now (${RENDERED}); run `make` and "
                      "copy dist/preview/cockpit.png over it")
endif()
