# The install layout (`cmake --install build --prefix /usr`) and the two Debian packages of
# `cpack -G DEB` (components game and server). Everything installed comes from the normal
# build: packaging runs no compiler.
include(GNUInstallDirs)

set(pkg ${CMAKE_SOURCE_DIR}/packaging)
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})
configure_file(${pkg}/com.zintora.game.metainfo.xml ${pkg_out}/com.zintora.game.metainfo.xml @ONLY)
# Debian wants each package's changelog compressed, the same bytes every time (gzip -n).
foreach(package zintora zintora-server)
  set(PACKAGE ${package})
  set(VERSION ${ZINTORA_APP_VERSION})
  configure_file(${pkg}/changelog.in ${pkg_out}/${package}/changelog @ONLY)
  execute_process(COMMAND gzip -9nf ${pkg_out}/${package}/changelog)
endforeach()

# The game: binary under games/, its content under share/zintora/ (found from the binary's place).
install(TARGETS zintora RUNTIME DESTINATION games COMPONENT game)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zintora/assets COMPONENT game)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
install(FILES ${pkg}/com.zintora.game.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${pkg_out}/com.zintora.game.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(FILES ${pkg}/copyright ${pkg_out}/zintora/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zintora COMPONENT game)

# The server: binary under bin/, the content `seed` reads and the build's country key under
# share/zintora-server/.
install(TARGETS zintora-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
install(DIRECTORY ${CMAKE_BINARY_DIR}/server-content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zintora-server/content
        COMPONENT server)
install(FILES ${CMAKE_BINARY_DIR}/country.key DESTINATION ${CMAKE_INSTALL_DATADIR}/zintora-server COMPONENT server)
install(FILES ${pkg}/copyright ${pkg_out}/zintora-server/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zintora-server
        COMPONENT server)
# The config file and the unit go to /etc and /lib when installed to /usr, as Debian has them,
# and stay under any other prefix (decided at install time: cpack installs to /usr).
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(zintora_etc /etc)
    set(zintora_lib /lib)
  else()
    set(zintora_etc \"\${CMAKE_INSTALL_PREFIX}/etc\")
    set(zintora_lib \"\${CMAKE_INSTALL_PREFIX}/lib\")
  endif()
  file(INSTALL DESTINATION \"\${zintora_etc}/zintora-server\" TYPE FILE FILES \"${pkg}/zintora-server.conf\")
  file(INSTALL DESTINATION \"\${zintora_lib}/systemd/system\" TYPE FILE FILES \"${pkg}/zintora-server.service\")
" COMPONENT server)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zintora)
set(CPACK_PACKAGE_VERSION ${ZINTORA_APP_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zintora developers")
set(CPACK_PACKAGE_CONTACT "The Zintora developers <packages@zintora.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://play.example.org/")
# The content is mostly PNG, which xz would take long to gain nothing on.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME zintora)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The fonts are found through fontconfig and libcurl is loaded when first used, so no library names them.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libcurl4, fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji")
set(CPACK_DEBIAN_GAME_PACKAGE_SUGGESTS "zintora-server")
set(CPACK_COMPONENT_GAME_DESCRIPTION "logo quiz game
Zintora shows part of an invented brand's logo; the player spells the brand's
name by tapping letters into tiles. Levels for the world and for each country,
a daily champions quiz, a lucky wheel, leaderboards and invitations, in twelve
languages.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME zintora-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
file(WRITE ${pkg_out}/server-control/conffiles "/etc/zintora-server/zintora-server.conf\n")
foreach(script postinst prerm postrm)
  file(COPY ${pkg}/server-scripts/${script} DESTINATION ${pkg_out}/server-control
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${pkg_out}/server-control/conffiles ${pkg_out}/server-control/postinst
    ${pkg_out}/server-control/prerm ${pkg_out}/server-control/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "backend of the Zintora logo quiz
The game's time, country, documents, pictures, leaderboards, short links and
push messages over HTTP, kept in SQLite or Redis. Runs as a hardened systemd
service with its own user; its settings are in /etc/zintora-server.")

include(CPack)
