set(oldest_qt 6.4)
if(WIN32 AND NOT CMAKE_CROSSCOMPILING)
  set(oldest_qt 6.5) # for qt_generate_deploy_script; a cross-build gathers Qt itself (scripts/build-windows)
endif()
find_package(Qt6 ${oldest_qt} REQUIRED COMPONENTS Core Gui Network Widgets PrintSupport)
find_package(SQLiteCpp REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
find_package(Boost 1.81 REQUIRED)
find_package(JPEG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(libexif REQUIRED IMPORTED_TARGET libexif)

# Both files are the same on every system, so a cross-build takes them from the machine it runs on.
find_file(MEROVIA_ICON_FONT MaterialIcons-Regular.ttf
          PATHS /usr/share/fonts/truetype/material-design-icons-iconfont
          DOC "The icon font that is embedded in the program" REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_file(MEROVIA_QT_TRANSLATION qtbase_tr.qm
          PATHS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}" /usr/share/qt6/translations
          DOC "The Turkish texts of the toolkit's own dialogs" REQUIRED NO_CMAKE_FIND_ROOT_PATH)
