# Precompiled headers: the Qt, standard and GoogleTest headers that nearly
# every file includes are compiled once per build and reused by every
# library and test (all of them link the same Qt options, so the flags
# match; GCC also takes a header compiled without the widget modules'
# definitions). The compiler cache needs sloppiness pch_defines,time_macros
# (scripts/compilar.sh sets it) and, for GCC, -fpch-preprocess.
option(LUMBRA_PCH "Precompile the headers nearly every file includes" ON)
set(LUMBRA_CABECERAS_COMUNES
    <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
    <QMap> <QRegularExpression> <QSqlDatabase> <QSqlError> <QSqlQuery> <QString> <QStringList>
    <QVariant> <algorithm> <cmath> <functional> <memory> <optional> <vector>)
# The file that gathers a target's moc output is compiled on its own. In a
# target without classes for moc it stays empty, and loading the precompiled
# header (some 170 MB) into it would be nearly all of its cost: it is compiled
# without. (A class for moc added later only makes that file compile without
# the precompiled header until the next configure: it still builds.)
function(lumbra_moc_sin_pch nombre fuentes)
  foreach(f IN LISTS fuentes)
    file(STRINGS ${f} marca REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(marca)
      return()
    endif()
  endforeach()
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${nombre}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

if(LUMBRA_PCH)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  endif()
  add_library(lumbra_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
  target_link_libraries(lumbra_pch PRIVATE Qt6::Core Qt6::Sql Qt6::Gui)
  target_precompile_headers(lumbra_pch PRIVATE ${LUMBRA_CABECERAS_COMUNES})
  add_library(lumbra_pch_pruebas OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
  target_link_libraries(lumbra_pch_pruebas PRIVATE Qt6::Core Qt6::Sql Qt6::Gui GTest::gtest GTest::gmock)
  target_precompile_headers(lumbra_pch_pruebas PRIVATE ${LUMBRA_CABECERAS_COMUNES} <gtest/gtest.h> <gmock/gmock.h>)
  lumbra_moc_sin_pch(lumbra_pch ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
  lumbra_moc_sin_pch(lumbra_pch_pruebas ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
endif()

# lumbra_subcarpetas(): adds every subfolder of the calling folder that has a
# CMakeLists.txt of its own. A macro, so that each subfolder is added from the
# folder itself and takes that folder's compile options.
macro(lumbra_subcarpetas)
  file(GLOB listas CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt)
  foreach(l ${listas})
    get_filename_component(d ${l} DIRECTORY)
    add_subdirectory(${d})
  endforeach()
endmacro()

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
  if(LUMBRA_PCH)
    target_precompile_headers(${nombre} REUSE_FROM lumbra_pch)
    lumbra_moc_sin_pch(${nombre} "${fuentes}")
  endif()
endfunction()

# lumbra_pruebas(NAME [UI | GUI] [PARTES n] [DEPENDE lib...] [TIEMPOS case...]): one GoogleTest
# executable of the .cpp files of the calling folder, run whole by ctest: one
# process for the suite, since a process per case costs more than many cases
# (a window suite starts the browser engine in each). PARTES n (or the
# variable LUMBRA_PARTES_<NAME>, see tests/CMakeLists.txt) splits a long suite
# into n ctest tests, GoogleTest's shards, so that ctest -j runs it in
# parallel. A failing case is named in its test's output (--output-on-failure).
# With LUMBRA_PRUEBAS_POR_CASO every headless case is a ctest test of its own.
# TIEMPOS names the cases that assert how long something takes (GoogleTest
# filter patterns, "Suite.Case", "*/Suite.Case/*"): they run as a ctest test
# of their own, NAME/tiempos, labelled tiempos, and the suite's other tests
# leave them out, so that a slow or busy machine fails a speed check, not a
# correctness suite.
# UI runs under a widgets application (Xvfb), GUI under a GUI application on
# the off-screen platform (drawing without windows).
option(LUMBRA_PRUEBAS_POR_CASO "Register every headless test case with ctest on its own" OFF)
# A number from 1 to 99999: every suite runs its cases shuffled with that seed
# (GoogleTest's GTEST_SHUFFLE and GTEST_RANDOM_SEED), which shows a test that
# needs another one to run before it; the same seed gives the same order
# again. Empty: the cases run in the order of their files.
set(LUMBRA_SEMILLA_ORDEN "" CACHE STRING "Seed of the shuffled order of the test cases (empty: not shuffled)")
function(lumbra_pruebas nombre)
  cmake_parse_arguments(A "UI;GUI" "PARTES" "DEPENDE;TIEMPOS" ${ARGN})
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
  # Tables of cases name the first fields of a filter or row and leave the
  # rest at their empty value on purpose.
  target_compile_options(${nombre} PRIVATE -Wno-missing-field-initializers)
  # A fixture in a file's anonymous namespace is that file's own; in a batch
  # the file is an included one, and GCC would take every test derived from
  # it for a header's class that uses a file-local type.
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${nombre} PRIVATE -Wno-subobject-linkage)
  endif()
  if(A_UI)
    target_link_libraries(${nombre} PRIVATE Qt6::Widgets Qt6::WebEngineWidgets)
  endif()
  if(LUMBRA_PCH)
    target_precompile_headers(${nombre} REUSE_FROM lumbra_pch_pruebas)
    lumbra_moc_sin_pch(${nombre} "${fuentes}")
  endif()
  set(entorno "LUMBRA_FUENTES=${PROJECT_SOURCE_DIR}")
  list(JOIN A_TIEMPOS ":" tiempos)
  if(NOT A_UI AND LUMBRA_PRUEBAS_POR_CASO)
    if(tiempos)
      gtest_discover_tests(${nombre} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "-${tiempos}"
                           PROPERTIES TIMEOUT 600 LABELS consola ENVIRONMENT "${entorno}")
      gtest_discover_tests(${nombre} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "${tiempos}"
                           PROPERTIES TIMEOUT 600 LABELS tiempos ENVIRONMENT "${entorno}")
    else()
      gtest_discover_tests(${nombre} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                           PROPERTIES TIMEOUT 600 LABELS consola ENVIRONMENT "${entorno}")
    endif()
    return()
  endif()
  if(LUMBRA_SEMILLA_ORDEN)
    # GoogleTest's own variables: the cases in a shuffled order of that seed
    # (one case per test needs no order).
    list(APPEND entorno GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=${LUMBRA_SEMILLA_ORDEN})
  endif()
  if(NOT A_PARTES)
    set(A_PARTES ${LUMBRA_PARTES_${nombre}})
  endif()
  if(NOT A_PARTES)
    set(A_PARTES 1)
  endif()
  # ctest -j starts the costly tests first (until it has timings of its own),
  # so that a long one does not start last.
  if(A_UI)
    set(etiqueta ventanas)
    set(coste 100)
  else()
    set(etiqueta consola)
    set(coste 10)
  endif()
  if(A_PARTES GREATER 1)
    math(EXPR coste "${coste} * 2")
  endif()
  if(tiempos)
    # GoogleTest's own variable GTEST_FILTER: the timing cases in a test of
    # their own, and left out of the others.
    set(prueba ${nombre}/tiempos)
    if(A_UI)
      add_test(NAME ${prueba} COMMAND ${PROJECT_SOURCE_DIR}/scripts/pantalla.sh $<TARGET_FILE:${nombre}>)
    else()
      add_test(NAME ${prueba} COMMAND ${nombre})
    endif()
    # A pattern that no longer names a case would leave the test empty.
    set_tests_properties(${prueba} PROPERTIES TIMEOUT 1200 COST ${coste} LABELS tiempos
                         ENVIRONMENT "${entorno};GTEST_FILTER=${tiempos}"
                         FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
    list(APPEND entorno "GTEST_FILTER=-${tiempos}")
  endif()
  math(EXPR ultima "${A_PARTES} - 1")
  foreach(i RANGE ${ultima})
    if(A_PARTES EQUAL 1)
      set(prueba ${nombre})
      set(entorno_parte "${entorno}")
    else()
      set(prueba ${nombre}/${i})
      set(entorno_parte "${entorno};GTEST_TOTAL_SHARDS=${A_PARTES};GTEST_SHARD_INDEX=${i}")
    endif()
    if(A_UI)
      add_test(NAME ${prueba} COMMAND ${PROJECT_SOURCE_DIR}/scripts/pantalla.sh $<TARGET_FILE:${nombre}>)
    else()
      add_test(NAME ${prueba} COMMAND ${nombre})
    endif()
    set_tests_properties(${prueba} PROPERTIES TIMEOUT 1200 COST ${coste} LABELS ${etiqueta}
                         ENVIRONMENT "${entorno_parte}")
  endforeach()
endfunction()
