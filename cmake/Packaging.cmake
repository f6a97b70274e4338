# Debian packages made by CPack: halcyra-viewer (the program) and, with the demo course built,
# halcyra-viewer-demo (the demo course, its data files and the stand-in simulators).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME halcyra-viewer)
set(CPACK_PACKAGE_VENDOR "The Halcyra course team")
set(CPACK_PACKAGE_CONTACT "The Halcyra course team <courses@halcyra.example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://halcyra.example.com/)
set(CPACK_COMPONENTS_ALL viewer)

set(CPACK_DEBIAN_VIEWER_PACKAGE_NAME halcyra-viewer)
# Each package's description in Debian's form: a synopsis, then lines of at most 80 characters.
# (Without a summary of the whole project CPack puts no second synopsis in front.)
set(CPACK_DEBIAN_VIEWER_DESCRIPTION "viewer for the Halcyra multimedia technical course
Shows the pages of the Halcyra technical course full-screen, in the layout made
for the screen, with a toolbar and keys to move through the course, videos and
narrations, a full-text search and a keyword index, a history of the pages
visited, printing, and a bridge to the companion circuit, laboratory and PLC
simulators.
.
Also the tools for course authors: halcyra-index makes a course's search data
from its pages, halcyra-course-server serves a course folder.")
# The libraries are found by dpkg-shlibdeps; what is loaded at run time is named here: the media
# framework's plugins (the player program draws its picture with the X11 one), the display plugins,
# the icon's SVG support.
set(CPACK_DEBIAN_VIEWER_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_VIEWER_PACKAGE_DEPENDS
  "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav, gstreamer1.0-x, qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_VIEWER_PACKAGE_RECOMMENDS "gnome-calculator | kcalc | galculator | qalculate-gtk | x11-apps")

if(HALCYRA_DEMO_COURSE)
  list(APPEND CPACK_COMPONENTS_ALL demo)
  set(CPACK_DEBIAN_DEMO_PACKAGE_NAME halcyra-viewer-demo)
  set(CPACK_DEBIAN_DEMO_PACKAGE_ARCHITECTURE all)
  set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "halcyra-viewer (= ${PROJECT_VERSION})")
  set(CPACK_DEBIAN_DEMO_DESCRIPTION "demo course for the Halcyra viewer
Fourteen modules on electrical and control basics, with videos, narrations and
pictures, the course's search data, and a stand-in for the companion
simulators. The command halcyra-viewer-demo opens it.")
endif()

include(CPack)
