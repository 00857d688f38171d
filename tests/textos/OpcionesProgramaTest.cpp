/*
 * Checks how command-line arguments are split into options, positionals and refusals, and what an
 * unknown direction name is told. The scanner is a loop driven by its caller: each call to
 * Siguiente yields one kind of piece, and the matching accessor is read before the next call.
 * Help, version and a refusal end the reading at once, while the positionals are collected on the
 * way and written only when the arguments run out.
 */
#include "NombresSentidos.h"
#include "OpcionesPrograma.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {
namespace {

constexpr OpcionPrograma kDeclaradas[] = {{"--sobrescribir"}, {"--capa", true}};

// The scanner's pieces, written out one word each, up to what ends it.
std::string Leer(const std::vector<std::string_view>& argumentos)
{
    EscanerOpciones escaner(argumentos, kDeclaradas);
    std::string leido;
    for (;;) {
        switch (escaner.Siguiente()) {
        case PiezaOpciones::Opcion:
            // Valor is optional: an option without a value prints its name alone, whereas
            // "--capa=" has an empty value and still prints the equals sign.
            leido += std::string(escaner.Nombre()) + (escaner.Valor() ? "=" + std::string(*escaner.Valor()) : "") + " ";
            continue;
        case PiezaOpciones::Ayuda:
            return leido + "ayuda";
        case PiezaOpciones::Version:
            return leido + "version";
        case PiezaOpciones::Rechazo:
            return leido + escaner.Rechazo();
        case PiezaOpciones::Fin:
            for (const std::string_view posicional : escaner.Posicionales()) {
                leido += "[" + std::string(posicional) + "]";
            }
            return leido;
        }
    }
}

TEST(EscanerOpciones, ReadsOptionsWhereTheyComeAndStopsAtTheFirstFault)
{
    // A lone "-" is a positional, and "--" makes what follows positional. Stopping early drops the
    // positionals: "0" before "--version" leaves no trace.
    const std::pair<std::vector<std::string_view>, std::string> casos[] = {
        {{"--capa", "a", "0", "--capa=b", "-", "x"}, "--capa=a --capa=b [0][-][x]"},
        // A value is the next argument whatever it looks like.
        {{"--capa", "--sobrescribir", "0"}, "--capa=--sobrescribir [0]"},
        {{"--sobrescribir", "--", "--capa", "-h"}, "--sobrescribir [--capa][-h]"},
        {{"--sobrescribir=no"}, "opción desconocida: «--sobrescribir=no»"},
        {{"--capa"}, "falta el valor de la opción «--capa»"},
        {{"--capa=", "-5"}, "--capa= opción desconocida: «-5»"},
        {{"--sobrescribir", "-h", "--bogus"}, "--sobrescribir ayuda"},
        {{"--bogus", "--help"}, "opción desconocida: «--bogus»"},
        {{"0", "--version"}, "version"},
    };
    for (const auto& [argumentos, esperado] : casos) {
        EXPECT_EQ(Leer(argumentos), esperado);
    }
}

TEST(NombresSentidos, RefusesAnUnknownDirectionOfferingEveryName)
{
    EXPECT_EQ(RechazoSentido("sirgas-wgs84"), "sentido desconocido: «sirgas-wgs84»; use 0, 1, 2, 3, sirgas-psad56, "
                                              "sirgas-sad69, psad56-sirgas o sad69-sirgas");
}

}  // namespace
}  // namespace kestrova
