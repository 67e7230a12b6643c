# Who answers password-reset requests: see docs/password-reset.md. The values go into one generated source
# file, so changing them recompiles nothing else.
set(MEROVIA_SUPPORT_PUBLIC_KEY "" CACHE FILEPATH "The support's RSA public key, a PEM file")
set(MEROVIA_SUPPORT_EMAIL "" CACHE STRING "The address to which password-reset requests are mailed")

set(support_public_key "")
if(MEROVIA_SUPPORT_PUBLIC_KEY)
  file(READ "${MEROVIA_SUPPORT_PUBLIC_KEY}" support_public_key)
  if(support_public_key MATCHES "PRIVATE KEY" OR NOT support_public_key MATCHES "BEGIN PUBLIC KEY")
    message(FATAL_ERROR "MEROVIA_SUPPORT_PUBLIC_KEY must hold a public key in PEM form and nothing secret")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${MEROVIA_SUPPORT_PUBLIC_KEY}")
endif()

set(support_settings_source "${PROJECT_BINARY_DIR}/src/generated/support_settings.cpp")
configure_file("${PROJECT_SOURCE_DIR}/src/features/auth/services/support_settings.cpp.in"
               "${support_settings_source}" @ONLY)
