# Debian packages made by CPack: halcyra-viewer (the program) and, with the demo course built,
# halcyra-viewer-demo (the demo course, its data files and the stand-in simulators).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME halcyra-viewer)
set(CPACK_PACKAGE_VENDOR "The Halcyra course team")
set(CPACK_PACKAGE_CONTACT "The Halcyra course team <courses@halcyra.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer for the Halcyra multimedia technical course")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://halcyra.example.com/)
set(CPACK_COMPONENTS_ALL viewer)

set(CPACK_DEBIAN_VIEWER_PACKAGE_NAME halcyra-viewer)
set(CPACK_COMPONENT_VIEWER_DESCRIPTION "Viewer for the Halcyra multimedia technical course
 Shows the course full-screen with a toolbar and keys to move through it, videos and narrations,
 a full-text search and a keyword index, a history of the pages visited, printing, and a bridge to
 the companion simulators.")
# The libraries are found by dpkg-shlibdeps; what is loaded at run time is named here: the media
# back end, the display plugins, the icon's SVG support.
set(CPACK_DEBIAN_VIEWER_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_VIEWER_PACKAGE_DEPENDS
  "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav, qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_VIEWER_PACKAGE_RECOMMENDS "gnome-calculator | kcalc | galculator | qalculate-gtk | x11-apps")

if(HALCYRA_DEMO_COURSE)
  list(APPEND CPACK_COMPONENTS_ALL demo)
  set(CPACK_DEBIAN_DEMO_PACKAGE_NAME halcyra-viewer-demo)
  set(CPACK_DEBIAN_DEMO_PACKAGE_ARCHITECTURE all)
  set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "halcyra-viewer (= ${PROJECT_VERSION})")
  set(CPACK_COMPONENT_DEMO_DESCRIPTION "Demo course for the Halcyra viewer
 Fourteen modules on electrical and control basics, with videos, narrations and pictures, the
 course's search data, and a stand-in for the companion simulators; halcyra-viewer-demo opens it.")
endif()

include(CPack)
