# The layers' includes: base/ is the bottom (no Qt, nothing else of ours); engine/, settings/,
# tournament/, lists/ and card/ are plain C++ (no Qt, nothing of ui/); the engine knows neither
# the settings nor the programs; no library (base/, lists/, tournament/, card/, ui/) includes
# anything of app/; tournament/ knows nothing of lists/, and lists/ and pavona-liste nothing of
# tournament/ but the pipeline's junction (tournament/ListJunction.h), which lists/ implements;
# card/ stands above tournament/ and lists/; the tournament program is plain C++ too; the
# toolkit knows no window of the program. Outside the registry's rows and the sets' own files no
# code tells the rule sets apart by their id: it asks the set's registry row. Run by ctest:
# cmake -DROOT=<source dir> -P CheckLayers.cmake
set(failures "")

# Includes of the sources under dir that match pattern; those that match the optional fourth
# argument are allowed.
function(check_dir dir pattern what)
    file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            if(ARGC GREATER 3 AND line MATCHES "${ARGV3}")
                continue()
            endif()
            if(line MATCHES "${pattern}")
                file(RELATIVE_PATH rel "${ROOT}" "${file}")
                list(APPEND failures "${rel}: ${line} (${what})")
            endif()
        endforeach()
    endforeach()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Lines of the sources under dir that match pattern; files whose path below the root matches
# the optional fourth argument are passed over.
function(check_code dir pattern what)
    file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
    if(ARGC GREATER 3)
        list(FILTER files EXCLUDE REGEX "${ARGV3}")
    endif()
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "${pattern}")
        foreach(line IN LISTS lines)
            file(RELATIVE_PATH rel "${ROOT}" "${file}")
            list(APPEND failures "${rel}: ${line} (${what})")
        endforeach()
    endforeach()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(qt_or_ui "[<\"](Q[A-Za-z]|qt|ui/)")
check_dir(base "[<\"](Q[A-Za-z]|qt|ui/|app/|engine/|lists/|settings/|tournament/)"
    "base/ includes no Qt and nothing of the libraries above it")
check_dir(engine "${qt_or_ui}" "engine/ includes neither Qt nor ui/")
check_dir(settings "${qt_or_ui}" "settings/ includes neither Qt nor ui/")
check_dir(tournament "${qt_or_ui}|[<\"](app|lists)/"
    "tournament/ includes neither Qt nor ui/ nor app/ nor lists/: the lists come by its junction")
check_dir(engine "[<\"](settings|app)/" "engine/ includes neither settings/ nor app/")
check_dir(app/auswertung "${qt_or_ui}" "app/auswertung/ includes neither Qt nor ui/")
set(junction "[<\"]tournament/ListJunction\\.h[>\"]")
check_dir(lists "${qt_or_ui}|[<\"](app|tournament|card)/"
    "lists/ includes neither Qt nor ui/ nor app/ nor tournament/ but its junction" "${junction}")
check_dir(app/liste "[<\"]tournament/"
    "pavona-liste includes nothing of tournament/ but its junction" "${junction}")
check_dir(ui "[<\"]app/" "no window includes a program's folder: both call tournament/")
check_dir(card "${qt_or_ui}|[<\"]app/" "card/ includes neither Qt nor ui/ nor app/")
check_dir(tournament "[<\"]card/" "tournament/ includes nothing of card/")
check_dir(ui/toolkit "[<\"]ui/[A-Za-z]+\\.h" "the toolkit includes no window header")

set(branch "(==|!=|case)[ \t]*(pavona::)?RuleSetId::")
check_code(ui "${branch}" "ask the rule set's row instead of its id")
check_code(app "${branch}" "ask the rule set's row instead of its id")
check_code(tournament "${branch}" "ask the rule set's row instead of its id")
check_code(lists "${branch}" "ask the rule set's row instead of its id")
check_code(card "${branch}" "ask the rule set's row instead of its id")
# Inside the engine only the registry's rows and the sets' own files know which set they are.
check_code(engine "${branch}" "ask the rule set's row instead of its id"
    "/engine/(RuleSet|Classic|Fide)\\.(h|cpp)$|/engine/federation/")
# The sets speak the shared vocabulary (Vocabulary.h), not the registry.
check_dir(engine/federation "[<\"]engine/RuleSet\\.h"
    "federation/ includes the vocabulary, not the registry")

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
