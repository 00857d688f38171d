#include "CorridaLote.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrova {
namespace {

struct Corrida {
    std::string salida;
    std::string errores;
    int estado;
};

Corrida Correr(const OpcionesLote& opciones, const std::string& entrada, std::size_t fallaEn = std::string::npos)
{
    // A few bytes at a time, so that lines straddle the reads.
    CorridaMemoria corrida;
    const ResultadoCorrida& resultado = corrida.Correr(opciones, {{entrada, "m.txt", 7, fallaEn}});
    return {resultado.Salida, resultado.Diagnosticos, resultado.Estado};
}

std::string Entrada()
{
    std::string entrada = "# puntos\n";
    for (int i = 0; i < 300; ++i) {
        // Latitudes of 17 to 61 degrees, minutes of 0 to 60: some refused.
        entrada += 'P';
        entrada += std::to_string(i) + " " + std::to_string(17 + i % 45) + " " + std::to_string(i % 61) +
                   " 12.5 70 40 0\n";
        if (i % 17 == 0) {
            entrada += std::string(100, 'x') + "\n\n";
        }
    }
    return entrada;
}

TEST(ProcesoLote, BatchesOnSeveralThreadsGiveTheSameOutputAsOneThread)
{
    OpcionesLote opciones;
    opciones.LongitudMaxima = 64;
    opciones.TamanoBloque = 32;
    for (const FormatoSalida formato : {FormatoSalida::Ventana, FormatoSalida::Csv}) {
        opciones.Formato = formato;
        opciones.Hilos = 1;
        const Corrida enOrden = Correr(opciones, Entrada());
        EXPECT_EQ(enOrden.estado, kSalidaPuntosRechazados);
        EXPECT_NE(enOrden.errores.find(": La latitud debe estar comprendida entre los 17 y 60 grados\n"),
                  std::string::npos);
        EXPECT_NE(enOrden.errores.find(": Los minutos deben estar comprendidos entre los 0 y 59\n"), std::string::npos);
        EXPECT_NE(enOrden.errores.find("m.txt:3: la línea es demasiado larga (más de 64 bytes)\n"), std::string::npos);
        for (const unsigned hilos : {2u, 3u, 8u}) {
            for (const std::size_t porTanda : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
                SCOPED_TRACE(std::to_string(hilos) + " hilos, " + std::to_string(porTanda) + " líneas por tanda");
                opciones.Hilos = hilos;
                opciones.LineasPorTanda = porTanda;
                const Corrida enTandas = Correr(opciones, Entrada());
                EXPECT_EQ(enTandas.salida, enOrden.salida);
                EXPECT_EQ(enTandas.errores, enOrden.errores);
                EXPECT_EQ(enTandas.estado, enOrden.estado);
            }
        }
    }
}

TEST(ProcesoLote, KeepsTheOutputOfTheLinesReadBeforeAReadFault)
{
    const std::string entrada = Entrada();
    const std::size_t falla = entrada.size() / 2;
    OpcionesLote opciones;
    opciones.TamanoBloque = 32;
    const Corrida enOrden = Correr(opciones, entrada, falla);
    EXPECT_EQ(enOrden.estado, kSalidaErrorUsoOArchivo);
    EXPECT_TRUE(enOrden.errores.ends_with("m.txt: error de lectura: error de entrada/salida\n")) << enOrden.errores;
    // Every whole line before the fault has its output line.
    const std::string antes = entrada.substr(0, entrada.rfind('\n', falla - 1) + 1);
    EXPECT_EQ(enOrden.salida, Correr(opciones, antes).salida);
    opciones.Hilos = 3;
    opciones.LineasPorTanda = 4;
    const Corrida enTandas = Correr(opciones, entrada, falla);
    EXPECT_EQ(enTandas.salida, enOrden.salida);
    EXPECT_EQ(enTandas.errores, enOrden.errores);
    EXPECT_EQ(enTandas.estado, enOrden.estado);
}

std::size_t Lineas(const std::string& texto)
{
    return static_cast<std::size_t>(std::count(texto.begin(), texto.end(), '\n'));
}

TEST(ProcesoLote, AnswersEachLineTypedAtATerminalBeforeReadingTheNext)
{
    // A terminal hands out a line per read; by the next read, the line's
    // answer has reached the destinations, though they are buffered and
    // there are threads for the files.
    struct LineaTecleada {
        std::string Texto;
        std::size_t Salidas;  // output lines so far
        std::size_t Avisos;   // diagnostics so far
    };
    class Terminal : public FuenteBytes {
    public:
        Terminal(std::vector<LineaTecleada> lineas, const std::string& salida, const std::string& errores)
            : lineas_(std::move(lineas)), salida_(salida), errores_(errores)
        {
        }
        std::size_t Leer(char* destino, std::size_t capacidad) override
        {
            if (siguiente_ > 0) {
                const LineaTecleada& anterior = lineas_[siguiente_ - 1];
                EXPECT_EQ(Lineas(salida_), anterior.Salidas) << anterior.Texto;
                EXPECT_EQ(Lineas(errores_), anterior.Avisos) << anterior.Texto;
            }
            if (siguiente_ == lineas_.size()) {
                return 0;
            }
            const std::string& texto = lineas_[siguiente_++].Texto;
            EXPECT_LE(texto.size(), capacidad);
            return texto.copy(destino, capacidad);
        }
        bool Interactiva() const override { return true; }

    private:
        std::vector<LineaTecleada> lineas_;
        const std::string& salida_;
        const std::string& errores_;
        std::size_t siguiente_ = 0;
    };
    std::string salida;
    std::string errores;
    DestinoCadena destinoSalida(salida);
    DestinoCadena destinoErrores(errores);
    CorridaLote corrida(destinoSalida, destinoErrores);
    OpcionesLote opciones;
    opciones.Hilos = 4;
    corrida.Iniciar(opciones);
    Terminal terminal({{"33 27 0 70 40 0\n", 1, 0},
                       {"# comentario\n", 1, 0},
                       {"P 16 0 0 70 0 0\n", 2, 1},
                       {"\n", 2, 1},
                       {"33 27 0 70 40 0\n", 3, 1}},
                      salida, errores);
    corrida.Procesar(terminal, "(entrada estándar)");
    const CuentasCorrida cuentas = corrida.Terminar();
    EXPECT_EQ(cuentas.Transformados, 2u);
    EXPECT_EQ(cuentas.Rechazados, 1u);
}

// Two sources of a table, the second with the header of the first: one
// header in the output, the rows of both after it.
Corrida CorrerTabla(const OpcionesLote& opciones, const std::vector<std::string>& fuentes)
{
    std::vector<std::string> nombres;
    std::vector<FuenteEnMemoria> enMemoria;
    for (std::size_t i = 0; i < fuentes.size(); ++i) {
        nombres.push_back("t" + std::to_string(i) + ".csv");
    }
    for (std::size_t i = 0; i < fuentes.size(); ++i) {
        enMemoria.push_back({fuentes[i], nombres[i], 7});
    }
    CorridaMemoria corrida;
    const ResultadoCorrida& resultado = corrida.Correr(opciones, enMemoria);
    return {resultado.Salida, resultado.Diagnosticos, resultado.Estado};
}

TEST(ProcesoLote, TablesInBatchesGiveTheSameOutputAsOneThread)
{
    std::string tabla = "Punto;Latitud;Longitud;Nota\n";
    for (int i = 0; i < 200; ++i) {
        // Latitudes of 17 to 61 degrees south, some refused; quoted notes.
        tabla += "P" + std::to_string(i) + ";-" + std::to_string(17 + i % 45) + "," + std::to_string(i % 100) +
                 ";-70,5;\"a;\"\"b\"\"\"\n";
    }
    OpcionesLote opciones;
    opciones.Entrada.Forma = FormaEntrada::Gd;
    opciones.Entrada.Separador = SeparadorDecimal::Coma;
    opciones.Tabla.Cabecera = true;
    for (const FormatoSalida formato : {FormatoSalida::Ventana, FormatoSalida::Csv}) {
        opciones.Formato = formato;
        opciones.Hilos = 1;
        const Corrida enOrden = CorrerTabla(opciones, {tabla, tabla, "Otra;Latitud;Longitud\n"});
        EXPECT_EQ(std::count(enOrden.salida.begin(), enOrden.salida.end(), '\n'), 401);
        EXPECT_TRUE(enOrden.salida.starts_with("Punto;Latitud;Longitud;Nota;kv_latitud;kv_longitud;zona;"));
        EXPECT_NE(enOrden.errores.find("t2.csv:1: la cabecera no es la del primer archivo"), std::string::npos);
        EXPECT_EQ(enOrden.estado, kSalidaErrorUsoOArchivo);
        for (const unsigned hilos : {2u, 8u}) {
            for (const std::size_t porTanda : {std::size_t{1}, std::size_t{7}}) {
                SCOPED_TRACE(std::to_string(hilos) + " hilos, " + std::to_string(porTanda) + " líneas por tanda");
                opciones.Hilos = hilos;
                opciones.LineasPorTanda = porTanda;
                const Corrida enTandas = CorrerTabla(opciones, {tabla, tabla, "Otra;Latitud;Longitud\n"});
                EXPECT_EQ(enTandas.salida, enOrden.salida);
                EXPECT_EQ(enTandas.errores, enOrden.errores);
                EXPECT_EQ(enTandas.estado, enOrden.estado);
            }
        }
    }
}

// The page's runs: a run dropped (its options refused on the next start)
// leaves nothing of what it collected, and the next run starts clean.
TEST(CorridaLote, ADroppedRunPassesNothingOn)
{
    std::string salida;
    std::string errores;
    DestinoCadena destinoSalida(salida);
    DestinoCadena destinoErrores(errores);
    CorridaLote corrida(destinoSalida, destinoErrores);
    OpcionesLote opciones;
    opciones.Formato = FormatoSalida::Csv;
    corrida.Iniciar(opciones);
    FuenteMemoria fuente("33 27 0 70 40 0\n16 0 0 70 0 0\n");
    corrida.Procesar(fuente, "a.txt");
    corrida.Descartar();
    EXPECT_FALSE(corrida.Iniciada());
    EXPECT_EQ(salida + errores, "");
    EXPECT_EQ(corrida.Terminar().Estado, kSalidaErrorUsoOArchivo);
    corrida.Iniciar(opciones);
    FuenteMemoria otra("33 27 0 70 40 0\n");
    corrida.Procesar(otra, "b.txt");
    const CuentasCorrida cuentas = corrida.Terminar();
    EXPECT_EQ(cuentas.Estado, kSalidaTodoTransformado);
    EXPECT_EQ(cuentas.Transformados, 1u);
    EXPECT_EQ(std::count(salida.begin(), salida.end(), '\n'), 2);
    EXPECT_TRUE(salida.starts_with("identificador,latitud,"));
    EXPECT_EQ(errores, "");
}

}  // namespace
}  // namespace kestrova
