# The layers of the source tree, bottom to top, and the one rule between them: a unit includes
# only its own folder and the layers below it, never one above and never a folder beside it on
# its own layer. The generated form headers (ui_*.h) belong to the windows' layer. This list is
# the layers' truth; README's description follows it.
#   cmake -DROOT=TREE -P check-layers.cmake
set(layers
    "platform"
    "texts"
    "items"
    "engine"
    "check"
    "shell,editor"
    "tools")
set(window_layer 5)

set(rank 0)
# Folders side by side on one layer are written with commas between them.
foreach(layer IN LISTS layers)
  string(REPLACE "," ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(rank_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

set(faults "")
foreach(layer IN LISTS layers)
  string(REPLACE "," ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE units "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
    foreach(unit IN LISTS units)
      file(STRINGS "${unit}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      file(RELATIVE_PATH name "${ROOT}" "${unit}")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" target "${line}")
        if(target MATCHES "^ui_")
          if(rank_${folder} LESS window_layer)
            list(APPEND faults "${name}: ${target} is a form of the windows' layer")
          endif()
          continue()
        endif()
        if(NOT target MATCHES "^([a-z]+)/")
          continue()
        endif()
        set(other "${CMAKE_MATCH_1}")
        if(other STREQUAL folder OR NOT DEFINED rank_${other})
          continue()
        endif()
        if(rank_${other} GREATER rank_${folder})
          list(APPEND faults "${name}: ${target} runs upward, from ${folder}/ to ${other}/")
        elseif(rank_${other} EQUAL rank_${folder})
          list(APPEND faults "${name}: ${target} runs across, from ${folder}/ to ${other}/")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "Includes against the layers:\n${report}")
endif()
