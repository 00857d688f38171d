#include "FormasTecleadas.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova {
namespace {

TEST(FormasTecleadas, WritesTheTypedFormsInThoseTheReadersTake)
{
    struct Caso {
        std::string tecleado;
        std::string llano;
    };
    const Caso casos[] = {
        {"33°27\xC2\xB4" "08\xC2\xB4\xC2\xB4S", "33°27'08''S"},
        {"33\xC2\xA0" "27\xE2\x80\x87" "08\xE2\x80\x89S\xE2\x80\xAF", "33 27 08 S "},
        {"\xE2\x88\x92" "33.45", "-33.45"},
        {"33:27:08 70:40:0", "33 27 08 70 40 0"},
        // A colon not between digits, and other characters, stay.
        {"P:1 33: :27 \xC2\xB0\xE2\x80\x93", "P:1 33: :27 \xC2\xB0\xE2\x80\x93"},
        {"", ""},
    };
    char banda = 'x';
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tecleado);
        std::string almacen = "previo";
        EXPECT_EQ(NormalizarTecleado(caso.tecleado, almacen, banda), caso.llano);
        EXPECT_EQ(banda, 0);
    }
    // Nothing to write: the text itself, not a copy.
    const std::string llano = "33 27 08 70 40 00";
    std::string almacen;
    EXPECT_EQ(NormalizarTecleado(llano, almacen, banda).data(), llano.data());

    // A zone's band, in a field of its own; S stays the hemisphere, and a
    // letter within a word is no band.
    const struct {
        std::string tecleado;
        std::string llano;
        char banda;
    } zonas[] = {
        {"19H 345093 6297582", "19 345093 6297582", 'H'},
        {"P1;18G;5406725,5;671577,2", "P1;18;5406725,5;671577,2", 'G'},
        {"P1\xC2\xA0" "19J\t1", "P1 19\t1", 'J'},
        {"19S 6297582 345093", "19S 6297582 345093", 0},
        {"A19H 19HH 119H", "A19H 19HH 119H", 0},
    };
    for (const auto& zona : zonas) {
        SCOPED_TRACE(zona.tecleado);
        EXPECT_EQ(NormalizarTecleado(zona.tecleado, almacen, banda), zona.llano);
        EXPECT_EQ(banda, zona.banda);
    }
}

TEST(FormasTecleadas, NamesWhatNoReaderUnderstands)
{
    EXPECT_EQ(NoEntendido("P1 33*27*08 70*40*00"), "no se entiende «*» en «33*27*08»");
    EXPECT_EQ(NoEntendido("P2 33\xCA\xB9" "27 70"), "no se entiende «\xCA\xB9» en «33\xCA\xB9" "27»");
    EXPECT_EQ(NoEntendido("P3;" + std::string(50, '1') + "/"), "no se entiende «/» en «" + std::string(40, '1') + "…»");
    // Marks, signs, letters and typed forms are understood; an identifier
    // is not looked into.
    EXPECT_EQ(NoEntendido("Cerro Ñuñoa/2 33°27′08″S −70º40´00.5\"W 19H 6.297.582,1 33:27"), "");
}

TEST(FormasTecleadas, ChecksABandAgainstTheLatitude)
{
    EXPECT_EQ(ComprobarBandaLatitud('H', 33.45), "");
    EXPECT_EQ(ComprobarBandaLatitud('J', 31.995), "");  // within 0.01 degrees of its band
    EXPECT_EQ(ComprobarBandaLatitud('G', 41.47), "");
    EXPECT_EQ(ComprobarBandaLatitud('J', 33.45),
              "la banda de latitud «J» de la zona no es la del punto, que está en la banda H (de 40° a 32° S)");
    EXPECT_EQ(ComprobarBandaLatitud('K', 53.1),
              "la banda de latitud «K» de la zona no es la del punto, que está en la banda F (de 56° a 48° S)");
}

}  // namespace
}  // namespace kestrova
