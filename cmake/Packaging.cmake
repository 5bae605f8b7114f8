# Install layout (cmake --install, make install) and the Debian package (make deb, CPack).
# Included at the end of the top-level list, when every program target exists.
include(GNUInstallDirs)

set(PAVONA_APP_ID "de.pavona.Pavona")
set(PAVONA_HOMEPAGE "https://example.org/pavona" CACHE STRING
    "The project's web address, for the AppStream metadata and the package")
set(PAVONA_MAINTAINER "Pavona-Entwickler <pavona@example.org>" CACHE STRING
    "Name and address of the package's maintainer")

set(pavona_data ${PROJECT_SOURCE_DIR}/data)
set(pavona_out ${PROJECT_BINARY_DIR}/data)
set(pavona_docdir ${CMAKE_INSTALL_DATADIR}/doc/pavona)

configure_file(${pavona_data}/${PAVONA_APP_ID}.metainfo.xml.in
    ${pavona_out}/${PAVONA_APP_ID}.metainfo.xml @ONLY)
configure_file(${pavona_data}/debian/copyright.in ${pavona_out}/copyright @ONLY)
configure_file(${pavona_data}/debian/changelog.in ${pavona_out}/changelog @ONLY)

# Manual pages and the changelog go compressed, as Debian wants them; -n keeps the archive free
# of names and times, so that the package builds alike every time.
set(pavona_gzipped)
function(pavona_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh ${source} ${output}
        DEPENDS ${source} VERBATIM)
    set(pavona_gzipped ${pavona_gzipped} ${output} PARENT_SCOPE)
endfunction()
pavona_gzip(${pavona_out}/changelog ${pavona_out}/changelog.gz)
pavona_gzip(${pavona_data}/man/Pavona2.1 ${pavona_out}/Pavona2.1.gz)
pavona_gzip(${pavona_data}/man/pavona-auswertung.1 ${pavona_out}/pavona-auswertung.1.gz)
pavona_gzip(${pavona_data}/man/pavona-turnier.1 ${pavona_out}/pavona-turnier.1.gz)
pavona_gzip(${pavona_data}/man/pavona-liste.1 ${pavona_out}/pavona-liste.1.gz)
pavona_gzip(${pavona_data}/man/pavona-karte.1 ${pavona_out}/pavona-karte.1.gz)
add_custom_target(pavona_gzipped ALL DEPENDS ${pavona_gzipped})

install(FILES ${pavona_out}/copyright ${pavona_out}/changelog.gz DESTINATION ${pavona_docdir})

# The pages are German only; they go to the German tree and, since there is no other, to the
# default one, so that man finds them whatever the locale.
function(pavona_install_man page)
    foreach(dir man1 de/man1)
        install(FILES ${pavona_out}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${dir})
    endforeach()
endfunction()

if(TARGET Pavona2)
    install(TARGETS Pavona2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    pavona_install_man(Pavona2.1)
    install(FILES ${pavona_data}/${PAVONA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${pavona_out}/${PAVONA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES ${pavona_data}/icons/${size}/${PAVONA_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${pavona_data}/icons/${PAVONA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
# The tournament window: its own menu entry and icon beside Pavona's.
set(PAVONA_TURNIER_ID "de.pavona.Turnier")
if(TARGET pavona-turnier)
    install(TARGETS pavona-turnier RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    pavona_install_man(pavona-turnier.1)
    install(FILES ${pavona_data}/${PAVONA_TURNIER_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES ${pavona_data}/icons/${size}/${PAVONA_TURNIER_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    install(FILES ${pavona_data}/icons/${PAVONA_TURNIER_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
# The player's card: window and command line in one program, its own menu entry and icon.
set(PAVONA_KARTE_ID "de.pavona.Karte")
if(TARGET pavona-karte)
    install(TARGETS pavona-karte RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    pavona_install_man(pavona-karte.1)
    if(PAVONA_UI)
        install(FILES ${pavona_data}/${PAVONA_KARTE_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        foreach(size 16 22 24 32 48 64 128 256)
            install(FILES ${pavona_data}/icons/${size}/${PAVONA_KARTE_ID}.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
        endforeach()
        install(FILES ${pavona_data}/icons/${PAVONA_KARTE_ID}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    endif()
endif()
if(TARGET pavona-auswertung)
    install(TARGETS pavona-auswertung RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    pavona_install_man(pavona-auswertung.1)
endif()
if(TARGET pavona-liste)
    install(TARGETS pavona-liste RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    pavona_install_man(pavona-liste.1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pavona)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Die Pavona-Entwickler")
set(CPACK_PACKAGE_CONTACT ${PAVONA_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DWZ-Rechner für Schachspieler")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PAVONA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PAVONA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Pavona berechnet die Deutsche Wertungszahl (DWZ) nach einem Turnier:
Erwartungswert, Leistung, Niveau der Gegner, neue DWZ und Differenz, schon
während der Eingabe, für bis zu 30 Gegner; ohne alte DWZ eine Erstbewertung.
Regelwerke: klassisch, die Wertungsordnung des Schachbunds bis zum 7. Juni
2026 oder ab dem 8. Juni 2026, und die Elo der FIDE.
Vier Programme kommen mit: pavona-auswertung wertet ganze Turniere aus einer
TRF-Datei nach denselben Regelwerken aus; die Pavona Turnierauswertung
(pavona-turnier) tut dasselbe im Fenster, mit Bericht als PDF oder auf dem
Drucker; pavona-liste liest die Wertungslisten des Schachbunds und der FIDE
ein und sucht darin; die Pavona Spielerkarte (pavona-karte) verkettet die
Turniere eines Spielers in der Reihenfolge des Schachbunds, mit DWZ-Verlauf,
Zielen und nachträglich eingereichten Turnieren.]=])
# The libraries' packages come from dpkg-shlibdeps; the font the windows are laid out in is
# read at run time and needs naming.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
include(CPack)
