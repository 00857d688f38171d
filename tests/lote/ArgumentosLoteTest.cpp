#include "ArgumentosLote.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {
namespace {

// What each front end makes of the same arguments: the program takes --help
// and the files, the page no --help, the Python module no positional at all
// (its direction comes apart).
constexpr FrenteLote kPrograma{};
constexpr FrenteLote kPagina{.AyudaYVersion = false};
constexpr FrenteLote kPython{.AyudaYVersion = false, .Posicionales = false};

struct CasoArgumentos {
    std::vector<std::string_view> Argumentos;
    FrenteLote Frente;
    PedidoLote Pedido;
    std::string Rechazo;
};

TEST(ArgumentosLote, EachFrontEndGetsTheRefusalsOfTheProgram)
{
    const CasoArgumentos casos[] = {
        {{"--help", "0"}, kPrograma, PedidoLote::Ayuda, ""},
        {{"0", "-h"}, kPrograma, PedidoLote::Ayuda, ""},
        {{"--", "0", "--help"}, kPrograma, PedidoLote::Procesar, ""},
        {{"--version"}, kPrograma, PedidoLote::Version, ""},
        {{"--help", "0"}, kPagina, PedidoLote::Rechazo, "opción desconocida: «--help»"},
        {{"--csv"}, kPrograma, PedidoLote::Rechazo, "falta el SENTIDO de la transformación"},
        {{"--csv"}, kPython, PedidoLote::Procesar, ""},
        {{"tabla.csv"}, kPython, PedidoLote::Rechazo, "opción desconocida: «tabla.csv»"},
        {{"--"}, kPython, PedidoLote::Rechazo, "opción desconocida: «--»"},
        {{"4"}, kPrograma, PedidoLote::Rechazo,
         "sentido desconocido: «4»; use 0, 1, 2, 3, sirgas-psad56, sirgas-sad69, psad56-sirgas o sad69-sirgas"},
        // The options are read before the direction is looked up.
        {{"4", "--orden", "este-norte"}, kPagina, PedidoLote::Rechazo,
         "--orden es para coordenadas UTM: use también --entrada utm"},
        {{"0", "--entrada"}, kPrograma, PedidoLote::Rechazo, "--entrada necesita un valor: gms, gd o utm"},
        {{"--tsv", "--help"}, kPrograma, PedidoLote::Rechazo, "opción desconocida: «--tsv»"},
    };
    for (const CasoArgumentos& caso : casos) {
        std::string linea;
        for (const std::string_view argumento : caso.Argumentos) {
            linea += std::string(argumento) + " ";
        }
        SCOPED_TRACE(linea);
        const ArgumentosLote leidos = LeerArgumentosLote(caso.Argumentos, caso.Frente);
        EXPECT_EQ(leidos.Pedido, caso.Pedido);
        EXPECT_EQ(leidos.Rechazo, caso.Rechazo);
    }
}

TEST(ArgumentosLote, ReadsTheOptionsTheDirectionAndTheFilesInOrder)
{
    const ArgumentosLote leidos = LeerArgumentosLote(
        {"--entrada", "utm", "psad56-sirgas", "-", "--csv", "--orden=este-norte", "--", "-x", "--csv"}, kPrograma);
    ASSERT_EQ(leidos.Pedido, PedidoLote::Procesar) << leidos.Rechazo;
    EXPECT_EQ(leidos.Opciones.Sentido, SentidoTransformacion::Psad56ASirgas);
    EXPECT_EQ(leidos.Opciones.Formato, FormatoSalida::Csv);
    EXPECT_EQ(leidos.Opciones.Entrada.Forma, FormaEntrada::Utm);
    EXPECT_TRUE(leidos.Opciones.Entrada.EsteNorte);
    EXPECT_EQ(leidos.Archivos, (std::vector<std::string>{"-", "-x", "--csv"}));
}

}  // namespace
}  // namespace kestrova
