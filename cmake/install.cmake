include(GNUInstallDirs)

install(TARGETS tavrin app RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}")

if(WIN32 AND NOT CMAKE_CROSSCOMPILING)
  # Qt's libraries and plug-ins, found by what the application library uses.
  qt_generate_deploy_script(TARGET app OUTPUT_SCRIPT deploy_script CONTENT [[
    qt_deploy_runtime_dependencies(EXECUTABLE "${QT_DEPLOY_BIN_DIR}/$<TARGET_FILE_NAME:app>" GENERATE_QT_CONF)
  ]])
  install(SCRIPT "${deploy_script}")
elseif(NOT WIN32)
  set_target_properties(tavrin PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()
