# The modules form layers: plan and settings use QtCore only, draw and
# session use QtGui but no widgets, and a lower module never includes a
# higher one. The link side is checked here at configure time; the include
# side by a test (CheckIncludes.cmake, which reads the order from here).
set(KRVVU_MODULE_ORDER plan settings draw session print export viewer help app)

function(krvvu_check_links target)
  get_target_property(_libs ${target} LINK_LIBRARIES)
  set(_forbidden ${ARGN})
  foreach(_lib IN LISTS _libs)
    foreach(_bad IN LISTS _forbidden)
      if(_lib STREQUAL _bad)
        message(FATAL_ERROR "${target} must not link ${_bad}")
      endif()
    endforeach()
  endforeach()
endfunction()
