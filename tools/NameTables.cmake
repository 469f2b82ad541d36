# tlv_name_table(<table.tsv> <header> <namespace> <type>)
# Makes <header> (a path below the source root, e.g. mainwindow/control_ids.h) from the table at
# build time with tools/name_table.cmake, which also fails the build on a number or a name that
# appears twice. The header lands in the build tree under generated/. The names are plain
# constants that every layer may use (a hook of the model passes text numbers too), so the header
# is made before the edition library, which every other library links, and the generated folder
# is on that library's public include path.
function(tlv_name_table table header namespace type)
  set(out ${CMAKE_BINARY_DIR}/generated/${header})
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DTABLE=${table} -DHEADER=${out} -DNAMESPACE=${namespace}
            -DTYPE=${type} -P ${CMAKE_SOURCE_DIR}/tools/name_table.cmake
    DEPENDS ${table} ${CMAKE_SOURCE_DIR}/tools/name_table.cmake
    COMMENT "Generating ${header} from its table"
    VERBATIM)
  add_custom_target(tlv_${namespace}_names DEPENDS ${out})
  foreach(variant "" "_asan" "_tsan")
    if(TARGET tlv_edition${variant})
      add_dependencies(tlv_edition${variant} tlv_${namespace}_names)
      target_include_directories(tlv_edition${variant} PUBLIC ${CMAKE_BINARY_DIR}/generated)
    endif()
  endforeach()
endfunction()
