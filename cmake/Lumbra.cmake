# lumbra_modulo(NAME [UI] [DEPENDE lib...]): a static library of every .cpp and
# .h of the calling folder. Without UI it links no widgets, so tests use it
# headless.
function(lumbra_modulo nombre)
  cmake_parse_arguments(A "UI" "" "DEPENDE" ${ARGN})
  if(A_UI AND NOT LUMBRA_UI)
    return()
  endif()
  file(GLOB fuentes CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${nombre} STATIC ${fuentes})
  target_include_directories(${nombre} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${nombre} PUBLIC Qt6::Core Qt6::Sql Qt6::Gui ${A_DEPENDE})
  if(A_UI)
    target_link_libraries(${nombre} PUBLIC Qt6::Widgets Qt6::WebEngineWidgets Qt6::PrintSupport Qt6::SerialPort)
  endif()
endfunction()

# lumbra_pruebas(NAME [UI | GUI] [DEPENDE lib...]): one GoogleTest executable
# of the .cpp files of the calling folder; each test is registered with ctest.
# UI runs under a widgets application (Xvfb), GUI under a GUI application on
# the off-screen platform (drawing without windows).
function(lumbra_pruebas nombre)
  cmake_parse_arguments(A "UI;GUI" "" "DEPENDE" ${ARGN})
  if(A_UI AND NOT LUMBRA_UI)
    return()
  endif()
  file(GLOB fuentes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${nombre} ${fuentes})
  if(A_UI)
    target_link_libraries(${nombre} PRIVATE lumbra_main_pruebas_ui)
  elseif(A_GUI)
    target_link_libraries(${nombre} PRIVATE lumbra_main_pruebas_gui)
  else()
    target_link_libraries(${nombre} PRIVATE lumbra_main_pruebas)
  endif()
  target_link_libraries(${nombre} PRIVATE lumbra_soporte_pruebas GTest::gtest GTest::gmock ${A_DEPENDE})
  if(A_UI)
    target_link_libraries(${nombre} PRIVATE Qt6::Widgets Qt6::WebEngineWidgets)
  endif()
  gtest_discover_tests(${nombre} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 600 ENVIRONMENT "LUMBRA_FUENTES=${PROJECT_SOURCE_DIR}")
endfunction()
