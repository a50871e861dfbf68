# Installing CliffHop and packaging it for Debian. The game finds an installed asset tree from
# its own binary by the relative path from the binary folder to the data folder, which is
# compiled in, so GNUInstallDirs folders may move as long as both stay below one prefix. The build
# tree is laid out like an install (bin/ and the data folder linked to the source's tree), so a
# freshly built game starts from any folder too. Only the game and its files are installed.
include(GNUInstallDirs)
# The documentation folder is named after the package, not after the project's mixed case.
get_property(cliffhop_docdir_set CACHE CMAKE_INSTALL_DOCDIR PROPERTY VALUE)
if(NOT cliffhop_docdir_set)
  set(CMAKE_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/cliffhop")
endif()

set(CLIFFHOP_DATA_DIR "${CMAKE_INSTALL_DATADIR}/cliffhop")
file(RELATIVE_PATH cliffhop_bin_to_data "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/cliffhop")
set_property(SOURCE ${PROJECT_SOURCE_DIR}/app/AssetSearch.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "CLIFFHOP_BIN_TO_DATA=\"${cliffhop_bin_to_data}\"")

# Windows ships the game with its tree beside it, the web build in its page folder; the layout
# and rules below are for Unix installs.
if(WIN32 OR EMSCRIPTEN)
  return()
endif()

if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  set_target_properties(cliffhop PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_BINDIR})
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/${CLIFFHOP_DATA_DIR})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/cliffhop ${PROJECT_BINARY_DIR}/${CLIFFHOP_DATA_DIR}/cliffhop SYMBOLIC)
endif()

set(cliffhop_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(cliffhop_generated ${PROJECT_BINARY_DIR}/packaging)
# The project has no public home yet: the application id, the maintainer's address and the
# screenshot's address use the reserved "example" names until it has one.
set(CLIFFHOP_APP_ID "example.cliffhop.CliffHop" CACHE STRING "AppStream and desktop-entry id")
set(CLIFFHOP_SCREENSHOT_URL "https://cliffhop.example/docs/cliffhop.jpg" CACHE STRING "screenshot in the metainfo")
set(CLIFFHOP_MAINTAINER "CliffHop maintainers <maintainers@cliffhop.example>")
set(CLIFFHOP_SUMMARY "swing on a rope down a canyon, ahead of a spinning cube")

# Debian wants the manual page and the changelog compressed without a time stamp (gzip -9n).
configure_file(${cliffhop_packaging}/changelog.in ${cliffhop_generated}/changelog @ONLY)
set(CLIFFHOP_INSTALLED_TREE "${CMAKE_INSTALL_FULL_DATADIR}/cliffhop/cliffhop")
configure_file(${cliffhop_packaging}/cliffhop.6.in ${cliffhop_generated}/cliffhop.6 @ONLY)
configure_file(${cliffhop_packaging}/cliffhop.metainfo.xml.in ${cliffhop_generated}/cliffhop.metainfo.xml @ONLY)
foreach(source ${cliffhop_generated}/cliffhop.6 ${cliffhop_generated}/changelog)
  get_filename_component(name ${source} NAME)
  execute_process(COMMAND gzip -9n -c ${source} OUTPUT_FILE ${cliffhop_generated}/${name}.gz
    RESULT_VARIABLE gzip_result)
  if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${source}")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${cliffhop_packaging}/cliffhop.6.in ${cliffhop_packaging}/changelog.in)

install(TARGETS cliffhop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A distribution that packages the same font file links to it instead of shipping a copy.
set(CLIFFHOP_SYSTEM_FONT "" CACHE FILEPATH "the system's copy of cliffhop/fonts/Roboto-Black.ttf to link to")
if(CLIFFHOP_SYSTEM_FONT)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/cliffhop DESTINATION ${CLIFFHOP_DATA_DIR} PATTERN Roboto-Black.ttf EXCLUDE)
  file(RELATIVE_PATH font_link_target "${CLIFFHOP_INSTALLED_TREE}/fonts" "${CLIFFHOP_SYSTEM_FONT}")
  file(CREATE_LINK ${font_link_target} ${cliffhop_generated}/Roboto-Black.ttf SYMBOLIC)
  install(FILES ${cliffhop_generated}/Roboto-Black.ttf DESTINATION ${CLIFFHOP_DATA_DIR}/cliffhop/fonts)
else()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/cliffhop DESTINATION ${CLIFFHOP_DATA_DIR})
endif()
install(FILES ${cliffhop_packaging}/cliffhop.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications
  RENAME ${CLIFFHOP_APP_ID}.desktop)
install(FILES ${cliffhop_generated}/cliffhop.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo
  RENAME ${CLIFFHOP_APP_ID}.metainfo.xml)
foreach(size 48 64 128 256)
  install(FILES ${cliffhop_packaging}/icons/${size}x${size}/cliffhop.png
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${cliffhop_generated}/cliffhop.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The licences: the game's and the font's in Debian's copyright file; the font's own file also
# stays in the asset tree.
install(FILES ${cliffhop_packaging}/copyright ${cliffhop_generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cliffhop)
set(CPACK_PACKAGE_VENDOR "CliffHop")
set(CPACK_PACKAGE_CONTACT "${CLIFFHOP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CLIFFHOP_SUMMARY}")
# Debian shows the description as written: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "You are a sphere with a robot arm, swinging on a rope from handle to
handle down a canyon while a huge spinning cube chases you. Aim at a handle,
hold the mouse button to grip and swing, let go to fly on; your score is the
distance reached before the cube catches up.

The game is also a showcase of real-time rendering with OpenGL 3.3: Phong
lighting, a shadow map, bloom with HDR tone mapping, motion blur, depth of
field, texture filtering and mipmap modes, wireframe and a TrueType heads-up
display, each switched at run time.")
if(CLIFFHOP_SYSTEM_FONT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-roboto-unhinted")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
