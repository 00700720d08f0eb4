# The layers of the source tree, bottom to top, and the one rule between them: a unit includes
# only its own folder and the layers below it, never one above and never a folder beside it on
# its own layer. The generated form headers (ui_*.h) belong to the windows' layer. Each folder is
# a library, skaz_FOLDER, declared in its own CMakeLists.txt, that links the same way and that no
# other folder adds sources to. This list is the layers' truth; README's description follows it.
#   cmake -DROOT=TREE -P check-layers.cmake
set(layers
    "platform"
    "graphics"
    "texts"
    "items"
    "engine"
    "check"
    "widgets"
    "shell,editor"
    "tools")
set(window_layer 7)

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

# The same order between the libraries: a folder's CMakeLists.txt (the programs' folders below
# tools/ included) links only the libraries of the folders below it and declares no other
# folder's library.
function(direction from to result)
  if(to STREQUAL from OR NOT DEFINED rank_${to})
    set(${result} "" PARENT_SCOPE)
  elseif(rank_${to} GREATER rank_${from})
    set(${result} "upward" PARENT_SCOPE)
  elseif(rank_${to} EQUAL rank_${from})
    set(${result} "across" PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

# The folders besides Folder that the matches of Pattern in Text name, by the first group of
# Folder_of.
function(other_folders text pattern folder_of folder result)
  string(REGEX MATCHALL "${pattern}" matches "${text}")
  set(others "")
  foreach(match IN LISTS matches)
    string(REGEX REPLACE "${folder_of}" "\\1" other "${match}")
    if(NOT other STREQUAL folder AND DEFINED rank_${other})
      list(APPEND others ${other})
    endif()
  endforeach()
  set(${result} "${others}" PARENT_SCOPE)
endfunction()

foreach(layer IN LISTS layers)
  string(REPLACE "," ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    # tools/ is the programs' folders, each with a program or a library of its own.
    if(IS_DIRECTORY "${ROOT}/${folder}" AND NOT folder STREQUAL "tools")
      set(own "")
      if(EXISTS "${ROOT}/${folder}/CMakeLists.txt")
        file(READ "${ROOT}/${folder}/CMakeLists.txt" own)
      endif()
      if(NOT own MATCHES "add_library\\([ \t\n]*skaz_${folder}[ \t\n]")
        list(APPEND faults "${folder}/CMakeLists.txt: declares no library skaz_${folder}")
      endif()
    endif()
    file(GLOB_RECURSE lists "${ROOT}/${folder}/CMakeLists.txt")
    foreach(list_file IN LISTS lists)
      file(READ "${list_file}" text)
      file(RELATIVE_PATH name "${ROOT}" "${list_file}")
      string(REGEX MATCHALL "target_link_libraries\\([^)]*\\)" links "${text}")
      foreach(link IN LISTS links)
        string(REGEX MATCHALL "skaz_[a-z]+" libraries "${link}")
        # The first name is the library that links the others.
        list(POP_FRONT libraries)
        foreach(library IN LISTS libraries)
          string(REGEX REPLACE "^skaz_" "" other "${library}")
          direction(${folder} ${other} way)
          if(way)
            list(APPEND faults "${name}: links ${library}, ${way} from ${folder}/ to ${other}/")
          endif()
        endforeach()
      endforeach()
      other_folders("${text}" "(add_library|target_sources)\\([ \t\n]*skaz_[a-z]+"
                    ".*skaz_([a-z]+)" ${folder} declared)
      foreach(other IN LISTS declared)
        list(APPEND faults "${name}: adds to skaz_${other}, the library of ${other}/")
      endforeach()
      other_folders("${text}" "\\$\\{CMAKE_SOURCE_DIR\\}/[a-z]+/" ".*}/([a-z]+)/" ${folder} built)
      foreach(other IN LISTS built)
        list(APPEND faults "${name}: builds the sources of ${other}/")
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "Includes and links against the layers:\n${report}")
endif()
