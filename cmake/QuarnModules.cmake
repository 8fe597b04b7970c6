# Build rules shared by every module of the system.
#
# Each module keeps its own interface list, console-variable list and globals:
# hidden visibility, symbolic binding and a version script that exports only
# the entry points stop ELF from merging them across shared objects.

set(QUARN_EXPORTS_DIR ${CMAKE_BINARY_DIR}/exports)

# Link flags every module of the system shares.
function(quarn_module_flags target)
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ".so"
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic)
  if(NOT QUARN_FUZZ) # there clang's sanitizer and coverage hooks come from the executable
    target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,-z,defs)
  endif()
endfunction()

# quarn_objects(<name> SOURCES ... [LIBS ...]): the object files of one part
# of a module, compiled once. Linking the target links every object whole
# (CMake adds an object library's objects to its direct dependents), so the
# module and the test programs of that part hold the same objects and every
# registration a source file makes reaches both.
function(quarn_objects name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} OBJECT ${M_SOURCES})
  set_target_properties(${name} PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  target_link_libraries(${name} PUBLIC ${M_LIBS})
endfunction()

# quarn_module(<name> DIR <output dir> [EXPORTS sym...] [RPATH path] SOURCES ...)
# A module of the system: links the utility library statically and the
# allocation overrides, exports CreateInterface plus the listed entry points.
function(quarn_module name)
  cmake_parse_arguments(M "" "DIR;RPATH" "EXPORTS;SOURCES;LIBS" ${ARGN})
  if(NOT M_DIR)
    set(M_DIR ${QUARN_BIN})
  endif()
  if(NOT M_RPATH)
    set(M_RPATH "$ORIGIN")
  endif()
  add_library(${name} SHARED ${M_SOURCES} $<TARGET_OBJECTS:quarn_memoverride>)
  quarn_module_flags(${name})
  set(exports CreateInterface ${M_EXPORTS})
  set(script ${QUARN_EXPORTS_DIR}/${name}.map)
  list(JOIN exports ";\n    " body)
  file(WRITE ${script} "{\n  global:\n    ${body};\n  local:\n    *;\n};\n")
  target_link_options(${name} PRIVATE -Wl,--version-script=${script} -Wl,--undefined=CreateInterface)
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${M_DIR}
    BUILD_RPATH "${M_RPATH}" INSTALL_RPATH "${M_RPATH}" BUILD_WITH_INSTALL_RPATH ON
    LINK_DEPENDS ${script})
  target_link_libraries(${name} PRIVATE basis1 ${M_LIBS})
endfunction()

# quarn_outside_library(<name> SOURCES ...): a shared library holding
# process-wide state (basis0, mstdlib) that every module links against.
function(quarn_outside_library name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${M_SOURCES})
  quarn_module_flags(${name})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${QUARN_BIN}
    BUILD_RPATH "$ORIGIN" INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
  target_link_libraries(${name} PRIVATE ${M_LIBS})
endfunction()
