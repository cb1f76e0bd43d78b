# Run by CPack on the staged tree of the Debian package before it is packed. Debian keeps the
# programs of its games section in /usr/games, so the link to the game moves there from /usr/bin;
# it is relative and both folders lie one level below /usr, so it still leads to the executable.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_SYMLINK "${root}/bin/quadrela")
  message(FATAL_ERROR "The staged package has no link ${root}/bin/quadrela")
endif()
file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/quadrela" "${root}/games/quadrela")
file(GLOB rest "${root}/bin/*")
if(NOT rest)
  file(REMOVE_RECURSE "${root}/bin")
endif()
