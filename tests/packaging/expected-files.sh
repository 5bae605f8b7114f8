# The files an installation holds, below its prefix, sorted. $1: whether the command-line programs
# (pavona-auswertung, pavona-liste) are built.
expected_files() {
    local id=de.pavona.Pavona size
    {
        echo bin/Pavona2
        echo share/applications/$id.desktop
        echo share/metainfo/$id.metainfo.xml
        for size in 16 22 24 32 48 64 128 256; do
            echo share/icons/hicolor/${size}x$size/apps/$id.png
        done
        echo share/icons/hicolor/scalable/apps/$id.svg
        echo share/man/man1/Pavona2.1.gz
        echo share/man/de/man1/Pavona2.1.gz
        echo bin/pavona-turnier
        echo share/applications/de.pavona.Turnier.desktop
        for size in 16 22 24 32 48 64 128 256; do
            echo share/icons/hicolor/${size}x$size/apps/de.pavona.Turnier.png
        done
        echo share/icons/hicolor/scalable/apps/de.pavona.Turnier.svg
        echo share/man/man1/pavona-turnier.1.gz
        echo share/man/de/man1/pavona-turnier.1.gz
        echo bin/pavona-karte
        echo share/applications/de.pavona.Karte.desktop
        for size in 16 22 24 32 48 64 128 256; do
            echo share/icons/hicolor/${size}x$size/apps/de.pavona.Karte.png
        done
        echo share/icons/hicolor/scalable/apps/de.pavona.Karte.svg
        echo share/man/man1/pavona-karte.1.gz
        echo share/man/de/man1/pavona-karte.1.gz
        echo share/doc/pavona/copyright
        echo share/doc/pavona/changelog.gz
        if [[ "$1" == 1 ]]; then
            echo bin/pavona-auswertung
            echo share/man/man1/pavona-auswertung.1.gz
            echo share/man/de/man1/pavona-auswertung.1.gz
            echo bin/pavona-liste
            echo share/man/man1/pavona-liste.1.gz
            echo share/man/de/man1/pavona-liste.1.gz
        fi
    } | LC_ALL=C sort
}

# The regular files below a directory, relative to it, sorted.
files_below() {
    (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort)
}
