# Install layout and the Debian package. An installed program finds its content
# in ../share/nuvquiz beside its bin folder (NUV_CONTENT_DIR still first).
include(GNUInstallDirs)

install(TARGETS nuvquiz nuvadmin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET nuvdemo)
  install(TARGETS nuvdemo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/tools/gallery/assets/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/nuvquiz/gallery)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/nuvquiz)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/content/fonts/LICENSE-DejaVu.txt
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/nuvquiz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/nuvquiz.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/content/icons/nuvquiz-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME nuvquiz.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/content/icons/nuvquiz.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nuvquiz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "NuvQuiz developers <dev@nuvquiz.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Staff-training quiz game with its table provisioning tool")
set(CPACK_PACKAGE_DESCRIPTION
    "Timed quizzes through levels, areas and stages, on DynamoDB tables or an embedded store.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The library dependencies are read from the programs by dpkg-shlibdeps, not listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
