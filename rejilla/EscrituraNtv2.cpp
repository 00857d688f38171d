#include "EscrituraNtv2.h"

#include "CalculoVerticesGps.h"
#include "PuntoTransformado.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace kestrova {

namespace {

static_assert(std::endian::native == std::endian::little, "NTv2 se escribe en little-endian");

constexpr double kSegundosGrado = 3600.0;

class Registros {
public:
    explicit Registros(std::ostream& salida) : salida_(salida) {}

    void Entero(std::string_view etiqueta, std::int32_t valor)
    {
        std::array<char, 8> dato{};
        std::memcpy(dato.data(), &valor, sizeof valor);
        Campo(etiqueta, dato);
    }
    void Real(std::string_view etiqueta, double valor)
    {
        std::array<char, 8> dato{};
        std::memcpy(dato.data(), &valor, sizeof valor);
        Campo(etiqueta, dato);
    }
    void Texto(std::string_view etiqueta, std::string_view valor) { Campo(etiqueta, Relleno(valor)); }
    void Flotantes(const std::array<float, 4>& valores)
    {
        salida_.write(reinterpret_cast<const char*>(valores.data()), sizeof valores);
    }

private:
    static std::array<char, 8> Relleno(std::string_view texto)
    {
        std::array<char, 8> relleno;
        relleno.fill(' ');
        std::copy_n(texto.begin(), std::min<std::size_t>(texto.size(), 8), relleno.begin());
        return relleno;
    }
    void Campo(std::string_view etiqueta, const std::array<char, 8>& dato)
    {
        salida_.write(Relleno(etiqueta).data(), 8);
        salida_.write(dato.data(), 8);
    }

    std::ostream& salida_;
};

}  // namespace

void EscribirNtv2(const Rejilla& Grilla, std::string_view Fecha, std::ostream& Salida)
{
    const DatosSentido& datos = DatosDeSentido(Grilla.Sentido);
    Elipsoide origen;
    Elipsoide destino;
    ParametrosElipsoide(datos.DatumOrigen, origen);
    ParametrosElipsoide(datos.DatumDestino, destino);

    Registros r(Salida);
    r.Entero("NUM_OREC", 11);
    r.Entero("NUM_SREC", 11);
    r.Entero("NUM_FILE", static_cast<std::int32_t>(Grilla.Subrejillas.size()));
    r.Texto("GS_TYPE", "SECONDS");
    r.Texto("VERSION", "NTv2.0");
    r.Texto("SYSTEM_F", datos.DatumOrigen);
    r.Texto("SYSTEM_T", datos.DatumDestino);
    r.Real("MAJOR_F", origen.a);
    r.Real("MINOR_F", origen.b);
    r.Real("MAJOR_T", destino.a);
    r.Real("MINOR_T", destino.b);

    for (const Subrejilla& sub : Grilla.Subrejillas) {
        r.Texto("SUB_NAME", sub.Nombre);
        r.Texto("PARENT", "NONE");
        r.Texto("CREATED", Fecha);
        r.Texto("UPDATED", Fecha);
        r.Real("S_LAT", sub.Sur * kSegundosGrado);
        r.Real("N_LAT", sub.Norte * kSegundosGrado);
        r.Real("E_LONG", -sub.Este * kSegundosGrado);
        r.Real("W_LONG", -sub.Oeste * kSegundosGrado);
        r.Real("LAT_INC", sub.PasoLatitud * kSegundosGrado);
        r.Real("LONG_INC", sub.PasoLongitud * kSegundosGrado);
        r.Entero("GS_COUNT", sub.Filas * sub.Columnas);
        for (int fila = 0; fila < sub.Filas; ++fila) {
            for (int columna = sub.Columnas - 1; columna >= 0; --columna) {
                const std::size_t i = static_cast<std::size_t>(fila) * static_cast<std::size_t>(sub.Columnas) +
                                      static_cast<std::size_t>(columna);
                // The accuracies: 0, no estimate (as most published grids
                // write), where -1 would be taken by some readers for a
                // node without a shift.
                r.Flotantes({sub.Latitud[i], -sub.Longitud[i], 0.0F, 0.0F});
            }
        }
    }
    r.Texto("END", "");
}

}  // namespace kestrova
