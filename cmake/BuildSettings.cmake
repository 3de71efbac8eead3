# Identifiers compiled into the game. Each has a working default and is
# validated so that a typo fails the configure step instead of the store page.
set(QUARROX_FREE_STORE_ID "com.quarroxgames.quarroxlite" CACHE STRING "Store identifier of the free edition (Android package name)")
set(QUARROX_FULL_STORE_ID "com.quarroxgames.quarrox" CACHE STRING "Store identifier of the full edition (Android package name)")
set(QUARROX_AD_ID_ANDROID "5a0b3c4d5e6f708192a3b4c5" CACHE STRING "Advert identifier for the \"Android\" entry (24 hexadecimal characters)")
set(QUARROX_AD_SERVER "" CACHE STRING "House-advert server as host:port (empty: no adverts)")

set(_pkg_re "^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+$")
foreach(_id QUARROX_FREE_STORE_ID QUARROX_FULL_STORE_ID)
  if(NOT "${${_id}}" MATCHES "${_pkg_re}")
    message(FATAL_ERROR "${_id}='${${_id}}' is not an Android package identifier")
  endif()
endforeach()
if(NOT "${QUARROX_AD_ID_ANDROID}" MATCHES "^[0-9A-Fa-f]+$")
  message(FATAL_ERROR "QUARROX_AD_ID_ANDROID must be hexadecimal")
endif()
string(LENGTH "${QUARROX_AD_ID_ANDROID}" _adlen)
if(NOT _adlen EQUAL 24)
  # The advertising client starts nothing with an identifier of another length;
  # allowed, but worth a warning.
  message(WARNING "QUARROX_AD_ID_ANDROID is ${_adlen} characters long, not 24: adverts will stay off")
endif()
# The same rule the advertising client applies: dot-separated labels of letters, digits and
# hyphens, then a port from 1 to 65535.
if(NOT "${QUARROX_AD_SERVER}" STREQUAL "")
  if(NOT "${QUARROX_AD_SERVER}" MATCHES "^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*:([0-9][0-9]?[0-9]?[0-9]?[0-9]?)$"
     OR CMAKE_MATCH_2 LESS 1 OR CMAKE_MATCH_2 GREATER 65535)
    message(FATAL_ERROR "QUARROX_AD_SERVER must be host:port with a port from 1 to 65535, got '${QUARROX_AD_SERVER}'")
  endif()
endif()
