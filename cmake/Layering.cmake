# The modules form layers: plan and settings use QtCore only, draw and
# session use QtGui but no widgets, and a lower module never includes a
# higher one. The link side is checked here at configure time; the include
# side by a test (CheckIncludes.cmake, which reads the order from here).
# export (the DXF writer and the export drawing) needs only the drawing, so
# it sits below the session, where a window's dialog and the headless
# command can both reach it.
set(KRVVU_MODULE_ORDER plan settings draw export session print viewer help app)

# The drawing module is made of parts, one folder and one library each
# (krvvu_draw_<part>), listed from the bottom up. A part includes and links
# only the parts named in its KRVVU_DRAW_USES_<part>, and those must come
# before it in the list, so the parts never form a cycle.
#   geometry: plain arithmetic on plan coordinates
#   canvas:   the canvas interface, its raster, recording and Qt backends
#   metafile: reading, playing and writing WMF and EMF pictures
#   picture:  picture files, their cache, turning and GIF writing
#   view:     the view transform, length formats and fill patterns
#   render:   the renderers of every element kind and what they share
set(KRVVU_DRAW_PARTS geometry canvas metafile picture view render)
set(KRVVU_DRAW_USES_geometry "")
set(KRVVU_DRAW_USES_canvas "")
set(KRVVU_DRAW_USES_metafile geometry canvas)
set(KRVVU_DRAW_USES_picture canvas metafile)
set(KRVVU_DRAW_USES_view geometry)
set(KRVVU_DRAW_USES_render geometry canvas metafile picture view)

set(_below "")
foreach(_part IN LISTS KRVVU_DRAW_PARTS)
  foreach(_used IN LISTS KRVVU_DRAW_USES_${_part})
    if(NOT _used IN_LIST _below)
      message(FATAL_ERROR "draw part ${_part} may only use parts listed before it, not ${_used}")
    endif()
  endforeach()
  list(APPEND _below ${_part})
endforeach()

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

# Makes the library krvvu_draw_<part> from every .cpp of the calling folder
# (draw/<part>), linked to krvvu_plan, QtGui, the parts it uses and any
# further PUBLIC or PRIVATE libraries given, and checked against linking
# widgets, printing or any other part.
function(krvvu_add_draw_part part)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "" "PUBLIC;PRIVATE")
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(_target krvvu_draw_${part})
  add_library(${_target} STATIC ${_sources})
  target_link_libraries(${_target} PUBLIC krvvu_plan Qt6::Gui ${_arg_PUBLIC})
  if(_arg_PRIVATE)
    target_link_libraries(${_target} PRIVATE ${_arg_PRIVATE})
  endif()
  set(_forbidden Qt6::Widgets Qt6::PrintSupport)
  foreach(_other IN LISTS KRVVU_DRAW_PARTS)
    if(_other IN_LIST KRVVU_DRAW_USES_${part})
      target_link_libraries(${_target} PUBLIC krvvu_draw_${_other})
    elseif(NOT _other STREQUAL part)
      list(APPEND _forbidden krvvu_draw_${_other})
    endif()
  endforeach()
  krvvu_check_links(${_target} ${_forbidden})
endfunction()
