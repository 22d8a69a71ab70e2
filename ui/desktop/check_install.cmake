# Installs the build into DESTDIR under PREFIX and checks that each file is
# there. Run by CTest with -DBUILD_DIR, -DDESTDIR, -DPREFIX, -DLIBDIR, -DMANDIR
# and -DAPP_ID.
file(REMOVE_RECURSE ${DESTDIR})
set(ENV{DESTDIR} ${DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
if(IS_ABSOLUTE ${LIBDIR})
  set(libdir ${LIBDIR})
else()
  set(libdir ${PREFIX}/${LIBDIR})
endif()
if(IS_ABSOLUTE ${MANDIR})
  set(mandir ${MANDIR})
else()
  set(mandir ${PREFIX}/${MANDIR})
endif()
foreach(file
    ${PREFIX}/bin/corvane
    ${PREFIX}/bin/corvane-cli
    ${libdir}/libcorvanesync.so
    ${mandir}/man1/corvane-cli.1
    ${PREFIX}/share/applications/${APP_ID}.desktop
    ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml
    ${PREFIX}/share/mime/packages/corvane-database.xml
    ${PREFIX}/share/icons/hicolor/scalable/apps/${APP_ID}.svg)
  if(NOT EXISTS ${DESTDIR}${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(REMOVE_RECURSE ${DESTDIR})
