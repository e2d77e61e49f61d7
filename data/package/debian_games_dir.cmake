# Run by CPack between staging the install and packing it. Debian keeps the commands of games in
# /usr/games, so the Debian package carries the game there instead of in bin/; its packs stay in
# /usr/share/tilvora/, which is ../share/tilvora/ from /usr/games/ as from any bin/.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
cmake_path(ABSOLUTE_PATH CPACK_TILVORA_BINDIR BASE_DIRECTORY "${usr}" OUTPUT_VARIABLE bindir)
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${bindir}/tilvora" "${usr}/games/tilvora")
file(GLOB left "${bindir}/*")
if(NOT left)
  file(REMOVE_RECURSE "${bindir}")
endif()
