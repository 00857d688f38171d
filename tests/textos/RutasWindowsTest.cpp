/*
 * Runs MotivoRutaWindows over one table of paths and compares the whole returned message, or its
 * absence, so a change of wording fails here as surely as a change of rule.
 */
#include "RutasWindows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrova {
namespace {

// Each path with the reason Windows cannot hold it, or nothing.
struct CasoRuta {
    const char* Ruta;
    std::optional<std::string> Motivo;
};

TEST(RutasWindows, NamesThePartThatWindowsCannotHold)
{
    // A reserved name counts in lower case, before an extension and with a blank before the dot,
    // so "Aux .csv" is refused. Both slashes split a path, and the reason quotes just the
    // offending part: "carpeta." out of "carpeta./datos.txt". A colon passes after the drive
    // letter in "C:datos.txt" but not in the later part "a:b".
    const CasoRuta casos[] = {
        {"CON", "«CON» es un nombre reservado de Windows"},
        {"con.txt", "«con.txt» es un nombre reservado de Windows"},
        {"datos\\Aux .csv", "«Aux .csv» es un nombre reservado de Windows"},
        {"C:\\datos/LPT9", "«LPT9» es un nombre reservado de Windows"},
        {"COM1.tar.gz", "«COM1.tar.gz» es un nombre reservado de Windows"},
        {"datos.", "«datos.» termina en punto, que Windows quita del nombre"},
        {"carpeta./datos.txt", "«carpeta.» termina en punto, que Windows quita del nombre"},
        {"datos ", "«datos » termina en blanco, que Windows quita del nombre"},
        {"a?b.txt", "«a?b.txt» tiene «?», que Windows no admite en un nombre"},
        {"sub\\a:b", "«a:b» tiene «:», que Windows no admite en un nombre"},
        {"a\tb", "«a\tb» tiene un carácter de control, que Windows no admite en un nombre"},
        // What Windows holds: names like the reserved ones, the drive, "."
        // and "..", accented names, a path taken as it is.
        {"CONSOLA.txt", std::nullopt},
        {"COM0", std::nullopt},
        {"COM10", std::nullopt},
        {"NULO", std::nullopt},
        {"C:datos.txt", std::nullopt},
        {"..\\.\\Peñalolén.txt", std::nullopt},
        {"\\\\servidor\\carpeta\\datos.txt", std::nullopt},
        {"\\\\?\\C:\\CON", std::nullopt},
        {".datos", std::nullopt},
    };
    for (const CasoRuta& caso : casos) {
        // The path is streamed because the rows share one assertion, and the loop goes on after a
        // failure.
        EXPECT_EQ(MotivoRutaWindows(caso.Ruta), caso.Motivo) << caso.Ruta;
    }
}

}  // namespace
}  // namespace kestrova
