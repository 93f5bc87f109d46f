# Installs the build into a fresh prefix and plays the gameplay scene headless from an unrelated
# folder: the installed game must find everything under its prefix, nothing in the source tree.
# Arguments: -DBUILD=<build folder> -DPREFIX=<scratch prefix>
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()

foreach(file bin/webcity share/webcity/assets/anim/hero/baseC.json share/applications
             share/metainfo share/icons/hicolor/scalable/apps)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The build tree's assets are a link to the source folder; a copy of the prefix under another name
# shows that the game looks only beside itself.
file(COPY ${PREFIX}/ DESTINATION ${PREFIX}-moved)
file(REMOVE_RECURSE ${PREFIX})
file(MAKE_DIRECTORY ${PREFIX}-moved/run ${PREFIX}-moved/data)
execute_process(COMMAND ${PREFIX}-moved/bin/webcity --headless --scene Level1 --frames 100
                        --data-dir ${PREFIX}-moved/data
                WORKING_DIRECTORY ${PREFIX}-moved/run
                RESULT_VARIABLE played OUTPUT_VARIABLE summary ERROR_VARIABLE log)
file(REMOVE_RECURSE ${PREFIX}-moved)
if(NOT played EQUAL 0 OR NOT summary MATCHES "\"scene\": \"Level1\"")
  message(FATAL_ERROR "the installed game did not play Level1 (status ${played}):\n${summary}\n${log}")
endif()
