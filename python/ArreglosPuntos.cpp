#include "ArreglosPuntos.h"

#include "PuntoTransformado.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <thread>

namespace kestrova {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Writes the outcome of element `i`. The columns' addresses are its own
// copy, so that the loop keeps them at hand rather than read them again
// after every store into a column.
class EscritorElementos {
public:
    EscritorElementos(const ColumnasResultado& Salida, ParteColumnas& Parte) : salida_(Salida), parte_(Parte) {}

    void Punto(std::size_t i, const PuntoTransformado& Punto)
    {
        if (Punto.Desenlace == DesenlacePunto::Transformado) {
            const ResultadoTransformacion& resultado = Punto.Resultado;
            salida_.Latitud[i] = LatitudConSigno(resultado);
            salida_.Longitud[i] = LongitudConSigno(resultado);
            salida_.Zona[i] = resultado.Zona;
            salida_.Norte[i] = resultado.Norte;
            salida_.Este[i] = resultado.Este;
            salida_.Estado[i] = static_cast<std::int8_t>(EstadoElemento::Transformado);
            salida_.Mensaje[i] = 0;
        } else {
            Rechazar(i, Punto.Desenlace == DesenlacePunto::SinGrados ? EstadoElemento::SinGrados
                                                                     : EstadoElemento::Rechazado,
                    Punto.Mensaje);
        }
        salida_.Banda[i] = Punto.Banda ? NumeroBanda(*Punto.Banda) : 0;
        salida_.OperacionEpsg[i] = Punto.OperacionEpsg;
    }

private:
    void Rechazar(std::size_t i, EstadoElemento Estado, std::string_view Mensaje)
    {
        salida_.Latitud[i] = kNaN;
        salida_.Longitud[i] = kNaN;
        salida_.Zona[i] = 0;
        salida_.Norte[i] = kNaN;
        salida_.Este[i] = kNaN;
        salida_.Estado[i] = static_cast<std::int8_t>(Estado);
        salida_.Mensaje[i] = parte_.Mensajes.Numero(Mensaje);
    }

    // The band of the element before, most often this one's, kept at hand;
    // then the table of the bands met.
    std::uint32_t NumeroBanda(const BandaTraslacion& Banda)
    {
        if (Banda.Numero == ultimaBanda_) [[likely]] {
            return ultimoTexto_;
        }
        ultimaBanda_ = Banda.Numero;
        ultimoTexto_ = TextoDeBanda(Banda);
        return ultimoTexto_;
    }

    std::uint32_t TextoDeBanda(const BandaTraslacion& Banda)
    {
        std::vector<std::uint32_t>& numeros = parte_.NumerosBanda;
        const auto indice = static_cast<std::size_t>(Banda.Numero);
        if (indice < numeros.size() && numeros[indice] != 0) {
            return numeros[indice];
        }
        return NuevaBanda(Banda);
    }

    // The text number of a band met for the first time.
    std::uint32_t NuevaBanda(const BandaTraslacion& Banda)
    {
        std::vector<std::uint32_t>& numeros = parte_.NumerosBanda;
        const auto indice = static_cast<std::size_t>(Banda.Numero);
        const std::uint32_t texto = parte_.Bandas.Numero(TextoBanda(Banda));
        if (indice >= numeros.size()) {
            numeros.resize(indice + 1, 0);
        }
        numeros[indice] = texto;
        return texto;
    }

    const ColumnasResultado salida_;
    ParteColumnas& parte_;
    std::int16_t ultimaBanda_ = 0;  // no band is numbered 0
    std::uint32_t ultimoTexto_ = 0;
};

// The loop of one part. Every element of a call has the same form, so that
// one point read stays in place and `Leer(i, Punto)` sets only the numbers of
// element `i` in it: the rest is what the form's constructor made it, the
// same for every element. Out of line, one call a part, so that a profile
// names the loop of every form (bench/python_instrucciones.sh).
template <class Lector>
[[gnu::noinline]] void TransformarParte(const CaminoPunto& Camino, std::optional<std::int16_t> Huso,
                                        const Lector& Leer, const ColumnasResultado& Salida, ParteColumnas& Parte)
{
    EscritorElementos escritor(Salida, Parte);
    PuntoLeido punto;
    // Angles and decimal degrees into one outcome, kept from element to
    // element, in which an accepted point only sets what it changes; a grid
    // point takes the road's returned outcome, which the kept one would
    // only take in a move.
    PuntoTransformado transformado;
    for (std::size_t i = Parte.Desde; i < Parte.Hasta; ++i) {
        Leer(i, punto);
        if (punto.Forma == FormaPunto::Cuadricula) {
            escritor.Punto(i, Camino.Transformar(punto, Huso));
            continue;
        }
        Camino.Transformar(punto, Huso, transformado);
        escritor.Punto(i, transformado);
    }
}

template <class Lector>
std::vector<ParteColumnas> EnPartes(const OpcionesColumnas& Opciones, std::size_t Elementos, const Lector& Leer,
                                    const ColumnasResultado& Salida)
{
    const std::size_t porTamano = std::max<std::size_t>(1, Elementos / kElementosMinimosPorHilo);
    const std::size_t cuantas = std::min<std::size_t>(std::max(Opciones.Hilos, 1u), porTamano);
    std::vector<ParteColumnas> partes(cuantas);
    for (std::size_t p = 0; p < cuantas; ++p) {
        partes[p].Desde = Elementos * p / cuantas;
        partes[p].Hasta = Elementos * (p + 1) / cuantas;
    }
    // One road for the whole call, prepared once; its routines only read it,
    // so that every thread takes its points along the same one.
    const CaminoPunto camino(Opciones.Sentido);
    std::vector<std::exception_ptr> fallos(cuantas);
    const auto transformar = [&](std::size_t p) {
        try {
            TransformarParte(camino, Opciones.Huso, Leer, Salida, partes[p]);
        } catch (...) {
            fallos[p] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> hilos;
        hilos.reserve(cuantas - 1);
        for (std::size_t p = 1; p < cuantas; ++p) {
            hilos.emplace_back(transformar, p);
        }
        transformar(0);
    }
    for (const std::exception_ptr& fallo : fallos) {
        if (fallo) {
            std::rethrow_exception(fallo);
        }
    }
    return partes;
}

}  // namespace

std::uint32_t TablaTextos::Numero(std::string_view Texto)
{
    if (Texto.empty()) {
        return 0;
    }
    if (textos_[ultimo_] == Texto) {
        return ultimo_;
    }
    std::string clave(Texto);
    const auto [posicion, nuevo] = numeros_.try_emplace(clave, static_cast<std::uint32_t>(textos_.size()));
    if (nuevo) {
        textos_.push_back(std::move(clave));
    }
    ultimo_ = posicion->second;
    return ultimo_;
}

std::vector<ParteColumnas> TransformarColumnas(const OpcionesColumnas& Opciones, std::size_t Elementos,
                                               const ColumnasGradosDecimales& Entrada,
                                               const ColumnasResultado& Salida)
{
    const auto leer = [&Entrada](std::size_t i, PuntoLeido& Punto) {
        const PuntoLeido leido = PuntoLeido::DeGradosConSigno(Entrada.Latitud[i], Entrada.Longitud[i]);
        Punto.Forma = leido.Forma;
        Punto.Latitud = leido.Latitud;
        Punto.Longitud = leido.Longitud;
    };
    return EnPartes(Opciones, Elementos, leer, Salida);
}

std::vector<ParteColumnas> TransformarColumnas(const OpcionesColumnas& Opciones, std::size_t Elementos,
                                               const ColumnasSexagesimales& Entrada,
                                               const ColumnasResultado& Salida)
{
    const auto leer = [&Entrada](std::size_t i, PuntoLeido& Punto) {
        Punto.Forma = FormaPunto::Sexagesimal;
        for (std::size_t c = 0; c < 6; ++c) {
            Punto.Sexagesimal[c] = Entrada.Campos[c][i];
        }
    };
    return EnPartes(Opciones, Elementos, leer, Salida);
}

std::vector<ParteColumnas> TransformarColumnas(const OpcionesColumnas& Opciones, std::size_t Elementos,
                                               const ColumnasUtm& Entrada, const ColumnasResultado& Salida)
{
    const auto leer = [&Entrada](std::size_t i, PuntoLeido& Punto) {
        const PuntoLeido leido = PuntoLeido::DeCuadricula(Entrada.Zona[i], Entrada.Norte[i], Entrada.Este[i]);
        Punto.Forma = leido.Forma;
        Punto.Zona = leido.Zona;
        Punto.Norte = leido.Norte;
        Punto.Este = leido.Este;
        Punto.BandaLatitud = leido.BandaLatitud;
    };
    return EnPartes(Opciones, Elementos, leer, Salida);
}

}  // namespace kestrova
