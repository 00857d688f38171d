#include "GeometriasWkb.h"

#include "NombresSentidos.h"
#include "ParametrosTransformacion.h"
#include "SistemasCapa.h"

#include <ogr_geometry.h>

#include <memory>
#include <stdexcept>

namespace kestrova {

SentidoTransformacion SentidoDeNumero(int Numero)
{
    const std::optional<SentidoTransformacion> sentido = SentidoDeIndice(Numero);
    if (!sentido) {
        throw std::invalid_argument(RechazoSentido(std::to_string(Numero)));
    }
    return *sentido;
}

const SistemaCapa& SistemaDeNumero(int CodigoEpsg)
{
    const SistemaCapa* sistema = SistemaDeCodigo(CodigoEpsg);
    if (sistema == nullptr) {
        throw std::invalid_argument("EPSG:" + std::to_string(CodigoEpsg) + " no es un sistema que Kestrova conozca");
    }
    return *sistema;
}

Recorrido RecorrerGeometria(OGRGeometry& Geometria, TransformacionKestrova& Transformacion,
                            RegistroEntidad& Registro)
{
    Transformacion.Registrar(&Registro);
    const OGRErr resultado = Geometria.transform(&Transformacion);
    Transformacion.Registrar(nullptr);
    if (Registro.Rechazada) {
        return Recorrido::Rechazada;
    }
    return resultado == OGRERR_NONE ? Recorrido::Trasladada : Recorrido::SinRecorrer;
}

TrasladoGeometrias::TrasladoGeometrias(int Sentido, int Origen, int Destino)
    : transformacion_(SentidoDeNumero(Sentido), SistemaDeNumero(Origen), false, SistemaDeNumero(Destino))
{
}

void TrasladoGeometrias::Trasladar(const unsigned char* Wkb, std::size_t Bytes, DesenlaceGeometria& Desenlace,
                                   std::vector<unsigned char>& Salida)
{
    Desenlace = DesenlaceGeometria();
    if (Bytes == 0) {
        return;
    }
    OGRGeometry* leida = nullptr;
    std::size_t usados = 0;
    if (OGRGeometryFactory::createFromWkb(Wkb, nullptr, &leida, Bytes, wkbVariantIso, usados) != OGRERR_NONE ||
        leida == nullptr) {
        Desenlace.Motivo = "GDAL no pudo leer la geometría";
        return;
    }
    const std::unique_ptr<OGRGeometry> geometria(leida);
    // An empty geometry has no vertex to shift (an empty point's are NaN).
    if (!geometria->IsEmpty()) {
        registro_.Vaciar();
        Registrar(RecorrerGeometria(*geometria, transformacion_, registro_) != Recorrido::SinRecorrer, Desenlace);
        if (!Desenlace.Motivo.empty()) {
            return;
        }
    }
    const std::size_t inicio = Salida.size();
    Salida.resize(inicio + geometria->WkbSize());
    geometria->exportToWkb(wkbNDR, Salida.data() + inicio, wkbVariantIso);
}

bool TrasladoGeometrias::TrasladarPunto(double& X, double& Y, DesenlaceGeometria& Desenlace)
{
    Desenlace = DesenlaceGeometria();
    double x = X;
    double y = Y;
    double z = 0.0;
    registro_.Vaciar();
    transformacion_.Registrar(&registro_);
    // OGRPoint::transform's own call.
    const bool recorrida = transformacion_.Transform(1, &x, &y, &z, nullptr, nullptr) != FALSE;
    transformacion_.Registrar(nullptr);
    Registrar(recorrida, Desenlace);
    if (!Desenlace.Motivo.empty()) {
        return false;
    }
    X = x;
    Y = y;
    return true;
}

void TrasladoGeometrias::Sumar(const TrasladoGeometrias& Otro)
{
    for (std::size_t banda = 0; banda < vertices_.size(); ++banda) {
        vertices_[banda] += Otro.vertices_[banda];
    }
}

void TrasladoGeometrias::Registrar(bool Recorrida, DesenlaceGeometria& Desenlace)
{
    if (registro_.Rechazada) {
        Desenlace.Motivo = registro_.Motivo;
        return;
    }
    if (!Recorrida) {
        Desenlace.Motivo = kMotivoSinRecorrer;
        return;
    }
    Desenlace.Bandas = registro_.Bandas();
    Desenlace.Aviso = registro_.Aviso();
    for (std::size_t banda = 0; banda < vertices_.size(); ++banda) {
        vertices_[banda] += registro_.VerticesPorBanda[banda];
    }
}

}  // namespace kestrova
