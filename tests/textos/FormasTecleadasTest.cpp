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
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tecleado);
        std::string almacen = "previo";
        EXPECT_EQ(NormalizarTecleado(caso.tecleado, almacen), caso.llano);
    }
    // Nothing to write: the text itself, not a copy.
    const std::string llano = "33 27 08 70 40 00";
    std::string almacen;
    EXPECT_EQ(NormalizarTecleado(llano, almacen).data(), llano.data());
}

}  // namespace
}  // namespace kestrova
