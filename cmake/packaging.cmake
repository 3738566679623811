# SPDX-License-Identifier: MIT
# What is installed, and the packages made of it:
#   cpack -G DEB   from a build configured with -DSINETAB_DEB=ON
#   cpack -G ZIP   from the Windows build (cmake/x86_64-w64-mingw32.cmake)
include(GNUInstallDirs)

set(SINETAB_MAINTAINER "sinetab maintainers <maintainers@sinetab.example>"
  CACHE STRING "The packages' maintainer, as Name <address>")
set(manual ${PROJECT_SOURCE_DIR}/man/sinetab.1)
set(licence ${PROJECT_SOURCE_DIR}/LICENSE)
set(completion ${PROJECT_SOURCE_DIR}/completion/sinetab.bash)
# Where bash-completion loads a command's completion from, on first use.
set(completion_dir ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
set(packaged ${PROJECT_BINARY_DIR}/packaged)

if(WIN32)
  # Unpacked anywhere, the program sits beside its manual and its licence, as
  # text with the line ends of the platform.
  set(SINETAB_INSTALLED sinetab.exe sinetab.txt LICENSE.txt)
  install(TARGETS sinetab RUNTIME DESTINATION .)
  add_custom_command(OUTPUT ${packaged}/sinetab.txt
    COMMAND ${CMAKE_COMMAND} -E make_directory ${packaged}
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/manual-text.sh ${manual} ${packaged}/sinetab.txt
    DEPENDS ${manual} ${CMAKE_CURRENT_LIST_DIR}/manual-text.sh
    COMMENT "The manual as text")
  add_custom_target(manual_text ALL DEPENDS ${packaged}/sinetab.txt)
  install(FILES ${packaged}/sinetab.txt DESTINATION .)
  configure_file(${licence} ${packaged}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${packaged}/LICENSE.txt DESTINATION .)
elseif(SINETAB_DEB)
  # Debian's layout: the manual gzipped at the highest level and without a
  # time stamp, a copyright file (which holds the licence) and a changelog.
  set(SINETAB_INSTALLED bin/sinetab share/man/man1/sinetab.1.gz share/doc/sinetab/copyright
    share/doc/sinetab/changelog.gz share/bash-completion/completions/sinetab)
  install(TARGETS sinetab RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The changelog tells what NEWS.md tells, one entry a version.
  include(${CMAKE_CURRENT_LIST_DIR}/news-changelog.cmake)
  sinetab_news_changelog(${PROJECT_SOURCE_DIR}/NEWS.md ${CMAKE_CURRENT_LIST_DIR}/deb/changelog.in
    ${packaged}/changelog)
  add_custom_command(OUTPUT ${packaged}/sinetab.1.gz ${packaged}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${manual} ${packaged}/sinetab.1
    COMMAND gzip -9nf ${packaged}/sinetab.1
    COMMAND gzip -9nkf ${packaged}/changelog
    DEPENDS ${manual} ${packaged}/changelog
    COMMENT "The manual and the changelog, gzipped")
  add_custom_target(gzipped_docs ALL DEPENDS ${packaged}/sinetab.1.gz ${packaged}/changelog.gz)
  install(FILES ${packaged}/sinetab.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/deb/copyright ${packaged}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  set(SINETAB_INSTALLED bin/sinetab share/man/man1/sinetab.1 share/doc/sinetab/LICENSE
    share/bash-completion/completions/sinetab)
  install(TARGETS sinetab RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${licence} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
if(NOT WIN32)
  install(FILES ${completion} DESTINATION ${completion_dir} RENAME sinetab)
endif()

set(CPACK_PACKAGE_NAME sinetab)
set(CPACK_PACKAGE_VENDOR "sinetab maintainers")
set(CPACK_PACKAGE_CONTACT ${SINETAB_MAINTAINER})
# The summary (the first line) and the description (the rest) in one file,
# whose first sentence is the README's first.
set(description_file ${CMAKE_CURRENT_LIST_DIR}/description.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${description_file})
file(READ ${description_file} description)
string(REGEX MATCH "^[^\n]+" CPACK_PACKAGE_DESCRIPTION_SUMMARY "${description}")
string(REGEX REPLACE "^[^\n]+\n\n" "" CPACK_PACKAGE_DESCRIPTION "${description}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SINETAB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
elseif(SINETAB_DEB)
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
