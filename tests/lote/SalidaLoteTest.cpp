// The output of the batch tool: the buffer, and the lines of a point in both
// formats, written in place into the buffer.
#include "SalidaLote.h"

#include "TextosResultado.h"

#include <gtest/gtest.h>

#include <charconv>
#include <span>
#include <string>
#include <vector>

namespace kestrova {
namespace {

TEST(SalidaBuffer, PassesLinesOnAtOnceOnlyWhenInteractive)
{
    std::string escrito;
    DestinoCadena destino(escrito);
    SalidaBuffer diferida(destino, false);
    diferida.Agregar("uno");
    diferida.FinLinea();
    EXPECT_EQ(escrito, "");
    diferida.Vaciar();
    EXPECT_EQ(escrito, "uno\n");

    SalidaBuffer interactiva(destino, true);
    interactiva.Agregar("dos");
    interactiva.FinLinea("\r\n");
    EXPECT_EQ(escrito, "uno\ndos\r\n");

    // A line far beyond the buffer's size passes whole.
    const std::string larga(1 << 20, 'x');
    diferida.Agregar(larga);
    diferida.FinLinea();
    EXPECT_EQ(escrito, "uno\ndos\r\n" + larga + "\n");
}

TEST(EscritorResultados, WritesThePointsTextsInBothFormats)
{
    // Ordinary results and ones far beyond any point, whose texts take the
    // longest room (the writer fills the buffer in place).
    ResultadoTransformacion ordinario;
    ordinario.LatitudDestino = {33, 5, 7.125f};
    ordinario.LongitudDestino = {70, 40, 59.996f};
    ordinario.LatitudDecimal = 33.085312;
    ordinario.LongitudDecimal = 70.68333222;
    ordinario.Zona = 19;
    ordinario.Norte = 6337966.5;
    ordinario.Este = 345678.49;
    ordinario.Precision = " +/-  5.0 m.";
    ResultadoTransformacion extremo = ordinario;
    extremo.LatitudDestino = {-32768, -32768, -3.4028235e38f};
    extremo.LongitudDestino = {32767, 32767, 1e-30f};
    extremo.Zona = -32768;
    extremo.Norte = -1.7976931348623157e308;
    extremo.Este = 1e300;
    extremo.LatitudDecimal = 1e300;

    const std::vector<SeparadoresRegionales> separadores = {{".", ","}, {"\xD9\xAB", "\xE2\x80\xAF"}};
    // Identifiers of each length that is copied its own way; an interactive
    // destination gets the line as it ends, with nothing emptied by hand.
    const std::string largo(70, 'L');
    for (const SeparadoresRegionales& regional : separadores) {
        for (const ResultadoTransformacion& resultado : {ordinario, extremo}) {
            for (const std::string& identificador : {std::string("P1"), largo.substr(0, 20), largo}) {
                std::string escrito;
                DestinoCadena destino(escrito);
                SalidaBuffer salida(destino, true);
                EscritorResultados ventana(salida, FormatoSalida::Ventana, regional);
                ventana.Punto(true, identificador, resultado);
                EXPECT_EQ(escrito, identificador + "\t" + TextoSexagesimal(resultado.LatitudDestino, regional) +
                                       "\t" + TextoSexagesimal(resultado.LongitudDestino, regional) + "\t" +
                                       TextoZona(resultado.Zona) + "\t" + TextoNorte(resultado.Norte, regional) +
                                       "\t" + TextoEste(resultado.Este, regional) + "\t" + std::string(resultado.Precision) +
                                       "\n");
            }
        }
    }
    const auto fijo = [](double x, int decimales) {
        char texto[400];
        return std::string(texto, std::to_chars(texto, texto + sizeof texto, x, std::chars_format::fixed, decimales).ptr);
    };
    for (const ResultadoTransformacion& resultado : {ordinario, extremo}) {
        std::string escrito;
        DestinoCadena destino(escrito);
        SalidaBuffer salida(destino, false);
        EscritorResultados csv(salida, FormatoSalida::Csv, separadores.back());
        csv.Punto(false, "", resultado);
        salida.Vaciar();
        EXPECT_EQ(escrito, "," + fijo(-resultado.LatitudDecimal, 9) + "," + fijo(-resultado.LongitudDecimal, 9) +
                                     "," + TextoZona(resultado.Zona) + "," + fijo(resultado.Norte, 3) + "," +
                                     fijo(resultado.Este, 3) + ",,,,\r\n");
    }
}

// The band's columns of CSV, from band to band and back, and a band of
// fractional limits written after one of whole degrees, and the operation's
// code from code to code: each its own text (the writer keeps the last
// one's).
TEST(EscritorResultados, WritesEachPointsOwnBandInCsv)
{
    ResultadoTransformacion resultado;
    resultado.Zona = 19;
    const std::span<const BandaTraslacion> bandas = BandasTraslacion(SentidoTransformacion::Psad56ASirgas);
    ASSERT_GE(bandas.size(), 2u);
    BandaTraslacion fraccion = bandas[0];
    fraccion.Desde = 17.5;
    std::string esperado;
    std::string escrito;
    DestinoCadena destino(escrito);
    SalidaBuffer salida(destino, false);
    EscritorResultados csv(salida, FormatoSalida::Csv, SeparadoresRegionales{".", ","});
    const std::vector<int> codigos = {6950, 6950, 0, 1234, 99999, 6950, -7};
    std::size_t k = 0;
    for (const BandaTraslacion& banda : {bandas[0], bandas[0], bandas[1], bandas[0], fraccion, bandas[0], bandas[1]}) {
        const int codigo = codigos[k++];
        csv.Punto(false, "", resultado, InformeBanda{banda, codigo, 1.5});
        esperado += ",-0.000000000,-0.000000000,19,0.000,0.000,," + TextoBanda(banda) + "," +
                    (codigo != 0 ? std::to_string(codigo) : "") + ",1.500\r\n";
    }
    salida.Vaciar();
    EXPECT_EQ(escrito, esperado);
    EXPECT_NE(TextoBanda(fraccion), TextoBanda(bandas[0]));
}

}  // namespace
}  // namespace kestrova
