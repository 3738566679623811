# SPDX-License-Identifier: MIT
# Debian's build flags, as dpkg-buildflags gives them, with every hardening
# feature on (fortify, stack protector, relro, bind-now, ...): lintian looks
# for each in the packaged program. The C preprocessor's flags go to the
# compiler too, since CMake reads no CPPFLAGS of its own.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(FATAL_ERROR "SINETAB_DEB needs dpkg-buildflags (Debian: dpkg-dev)")
endif()
string(STRIP "$ENV{DEB_BUILD_MAINT_OPTIONS} hardening=+all" options)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  # Run in the source folder, whose path the flags map away from the program.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${options}"
      ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  separate_arguments(deb_${kind} UNIX_COMMAND "${flags}")
endforeach()
set(shown ${deb_CPPFLAGS} ${deb_CXXFLAGS} ${deb_LDFLAGS})
list(JOIN shown " " shown)
message(STATUS "Debian's flags: ${shown}")
# On the core, they reach the program through it.
target_compile_options(sinetab_core PUBLIC ${deb_CPPFLAGS} ${deb_CXXFLAGS})
target_link_options(sinetab PRIVATE ${deb_LDFLAGS})

# The toolchain's name and version in .comment is of no use in a package
# (lintian notes it); Debian's own tools remove it too.
add_custom_command(TARGET sinetab POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:sinetab>
  VERBATIM)
