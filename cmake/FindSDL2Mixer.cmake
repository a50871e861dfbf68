# Finds SDL2_mixer where it ships no CMake package (Debian 12); defines SDL2_mixer::SDL2_mixer.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(PC_SDL2_MIXER QUIET SDL2_mixer)
endif()
find_path(SDL2Mixer_INCLUDE_DIR SDL_mixer.h HINTS ${PC_SDL2_MIXER_INCLUDE_DIRS} PATH_SUFFIXES SDL2)
find_library(SDL2Mixer_LIBRARY NAMES SDL2_mixer HINTS ${PC_SDL2_MIXER_LIBRARY_DIRS})
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(SDL2Mixer DEFAULT_MSG SDL2Mixer_LIBRARY SDL2Mixer_INCLUDE_DIR)
if(SDL2Mixer_FOUND AND NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer UNKNOWN IMPORTED)
  set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES
    IMPORTED_LOCATION "${SDL2Mixer_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${SDL2Mixer_INCLUDE_DIR}")
endif()
