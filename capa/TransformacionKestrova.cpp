/*
 * Turns arrays of vertices in place, from one known coordinate system to another. `Transform`
 * reads each pair in the source's axis order, sends it down the prepared road and writes the
 * result over the input; with a record attached it also tallies bands and keeps the first refusal,
 * which the record's own methods then sum up. Tallies add up across calls, so the record has to be
 * emptied between features. The two systems are held by reference and must outlive the object and
 * its clones.
 */
#include "TransformacionKestrova.h"

#include <optional>
#include <utility>

namespace kestrova {

// Slot 0 is listed too when it has a count: tallies {0,0,5,1} give "2,3", and no tallies give an
// empty text.
std::string RegistroEntidad::Bandas() const
{
    std::string texto;
    for (std::size_t banda = 0; banda < VerticesPorBanda.size(); ++banda) {
        if (VerticesPorBanda[banda] > 0) {
            if (!texto.empty()) {
                texto += ',';
            }
            texto += std::to_string(banda);
        }
    }
    return texto;
}

int RegistroEntidad::CuantasBandas() const
{
    int cuantas = 0;
    for (const std::uint64_t vertices : VerticesPorBanda) {
        cuantas += vertices > 0 ? 1 : 0;
    }
    return cuantas;
}

TransformacionKestrova::TransformacionKestrova(SentidoTransformacion Sentido, const SistemaCapa& Origen,
                                               bool NorteEnX, const SistemaCapa& Destino)
    : sentido_(Sentido),
      camino_(Sentido),
      origen_(Origen),
      destino_(Destino),
      norteEnX_(NorteEnX),
      srsOrigen_(SrsDeCodigo(Origen.CodigoEpsg)),
      srsDestino_(SrsDeCodigo(Destino.CodigoEpsg))
{
}

// The record is not carried over: the copy starts with none and writes nowhere until `Registrar`
// is called on it.
TransformacionKestrova::TransformacionKestrova(const TransformacionKestrova& Otra)
    : sentido_(Otra.sentido_),
      camino_(Otra.camino_),
      origen_(Otra.origen_),
      destino_(Otra.destino_),
      norteEnX_(Otra.norteEnX_),
      srsOrigen_(Otra.srsOrigen_->Clone()),
      srsDestino_(Otra.srsDestino_->Clone())
{
}

OGRCoordinateTransformation* TransformacionKestrova::Clone() const
{
    return new TransformacionKestrova(*this);
}

int TransformacionKestrova::Transform(int nCount, double* x, double* y, double* /*z*/, double* /*t*/,
                                      int* pabSuccess)
{
    const bool geograficasOrigen = origen_.Forma == FormaCoordenadas::Geograficas;
    const bool geograficasDestino = destino_.Forma == FormaCoordenadas::Geograficas;
    const std::optional<std::int16_t> zona =
        geograficasDestino ? std::nullopt : std::optional<std::int16_t>(destino_.Zona);
    int transformados = 0;
    for (int i = 0; i < nCount; ++i) {
        // Longitude or easting, latitude or northing.
        const double primera = norteEnX_ ? y[i] : x[i];
        const double segunda = norteEnX_ ? x[i] : y[i];
        // Counted before the outcome is known, so a refused vertex has its place: after a call
        // with 5 vertices, the next call starts at 6.
        const std::uint64_t orden = registro_ != nullptr ? ++registro_->Vistos : 0;
        const PuntoTransformado punto =
            camino_.Transformar(geograficasOrigen ? PuntoLeido::DeGradosConSigno(segunda, primera)
                                                  : PuntoLeido::DeCuadricula(origen_.Zona, segunda, primera),
                                zona);
        const bool exito = punto.Desenlace == DesenlacePunto::Transformado;
        if (pabSuccess != nullptr) {
            pabSuccess[i] = exito ? TRUE : FALSE;
        }
        if (!exito) {
            if (registro_ != nullptr && !registro_->Rechazada) {
                registro_->Rechazada = true;
                registro_->Motivo = MotivoVertice(orden, primera, segunda, punto.Mensaje);
            }
            continue;
        }
        ++transformados;
        // The target is written longitude or easting first.
        if (geograficasDestino) {
            x[i] = LongitudConSigno(punto.Resultado);
            y[i] = LatitudConSigno(punto.Resultado);
        } else {
            x[i] = punto.Resultado.Este;
            y[i] = punto.Resultado.Norte;
        }
        if (registro_ != nullptr) {
            ++registro_->Vertices;
            // A result without a band counts in slot 0; a number past the array still counts in
            // `Vertices`.
            const auto banda = static_cast<std::size_t>(punto.Banda ? punto.Banda->Numero : 0);
            if (banda < registro_->VerticesPorBanda.size()) {
                ++registro_->VerticesPorBanda[banda];
            }
        }
    }
    // One success is enough for TRUE, so a partly refused batch shows only in `pabSuccess` and the
    // record.
    return transformados > 0 || nCount == 0 ? TRUE : FALSE;
}

}  // namespace kestrova
