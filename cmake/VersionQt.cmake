# The Qt the program builds on: 6.4, any patch release. The grid's cell texts
# (library/grilla/TextoCelda.cpp) keep QString's data by hand as Qt 6.4 lays
# it out, and that file stops the compiler on any other Qt; the check here
# says so when the build is configured, before anything is compiled.
function(lumbra_exigir_qt version)
  if(version VERSION_LESS 6.4 OR version VERSION_GREATER_EQUAL 6.5)
    message(FATAL_ERROR
      "Lumbra builds on Qt 6.4 (6.4.x) only; found Qt ${version}.\n"
      "The grid's cell texts (library/grilla/TextoCelda.cpp) keep QString's data as Qt 6.4 lays it out: "
      "install Qt 6.4 (Debian 12's qt6-base-dev), or check that file against Qt ${version} first (its "
      "opening comment says how).")
  endif()
endfunction()

# As a script, `cmake -DVERSION_QT=x.y.z -P VersionQt.cmake` runs the check
# alone (the tests do).
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED VERSION_QT)
  lumbra_exigir_qt(${VERSION_QT})
endif()
