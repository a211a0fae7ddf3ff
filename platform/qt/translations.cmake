# The English translation of a program's texts: the .qm that lrelease
# builds from <ts> is put beside the program (where it looks first) and
# installed by packaging/ with it (share/quorrel/translations).
# scripts/update-translations.sh brings the .ts up to date with the source.
find_program(QUORREL_LRELEASE NAMES lrelease-qt6 lrelease
             HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS}"
                   /usr/lib/qt6/bin
             REQUIRED)

function(quorrel_add_translation target ts)
  get_filename_component(name "${ts}" NAME_WE)
  set(qm "$<TARGET_FILE_DIR:${target}>/${name}.qm")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${name}.qm.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${QUORREL_LRELEASE}" -silent -nounfinished "${ts}" -qm "${qm}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS "${ts}" VERBATIM)
  add_custom_target(${target}_translation ALL DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_translation)
  set_property(TARGET ${target} APPEND PROPERTY QUORREL_TRANSLATIONS "${qm}")
endfunction()
