// TransformacionKestrova: the calculator's shift as a coordinate
// transformation of GDAL, so that GDAL's own geometry code walks the vertices
// of every geometry type (OGRGeometry::transform) and hands them here.
//
// Each vertex goes through the one road of a point of the texts layer
// (CaminoPunto), with the translations of its own latitude band: a
// geographic vertex (longitude and latitude in degrees, west and south
// negative) through TransformarGradosDecimales, a UTM vertex (easting,
// northing) through TransformarUtm, which first inverts the grid on the
// source ellipsoid. The
// result is written back in the target's form: signed degrees from the
// shifted decimal position, or the northing and easting with the zone forced
// to the target zone, so that a layer stays in one zone. Heights (Z) and
// measures (M) are not touched.
//
// The target is written longitude or easting first, whatever the order of
// the source data.
//
// A vertex that the road refuses (outside every band, or outside the ranges
// of the calculator's window) fails in pabSuccess and keeps its values; the
// record of the current feature keeps the first refusal, and the bands and
// vertex counts of the vertices that went through.
#pragma once

#include "PuntoTransformado.h"
#include "SistemasCapa.h"

#include <ogr_spatialref.h>

#include <array>
#include <cstdint>
#include <string>

namespace kestrova {

// What the vertices of one feature did. Bands are numbered as
// BandaTraslacion::Numero (1 the northernmost band of the direction).
struct RegistroEntidad {
    static constexpr std::size_t kBandasMaximas = 8;
    std::array<std::uint64_t, kBandasMaximas> VerticesPorBanda{};  // index: band number
    std::uint64_t Vistos = 0;    // vertices handed over, refused ones included
    std::uint64_t Vertices = 0;  // vertices transformed
    bool Rechazada = false;      // some vertex was refused
    std::string Motivo;          // the first refusal: "vértice 3 (-70.5 -57.2): ..."

    void Vaciar() { *this = RegistroEntidad(); }
    // The bands taken, in ascending order, as "2" or "2,3".
    std::string Bandas() const;
    // How many different bands the vertices took.
    int CuantasBandas() const;
    // The text of kv_aviso: a warning when the vertices took different
    // bands, empty otherwise.
    std::string Aviso() const;
};

class TransformacionKestrova final : public OGRCoordinateTransformation {
public:
    // `NorteEnX`: the source data holds latitude or northing first.
    TransformacionKestrova(SentidoTransformacion Sentido, const SistemaCapa& Origen, bool NorteEnX,
                           const SistemaCapa& Destino);
    TransformacionKestrova(const TransformacionKestrova& Otra);
    TransformacionKestrova& operator=(const TransformacionKestrova&) = delete;

    // The feature whose vertices come next writes into `Registro` (which must
    // outlive the calls); nullptr keeps no record.
    void Registrar(RegistroEntidad* Registro) { registro_ = Registro; }

    const SistemaCapa& Origen() const { return origen_; }
    const SistemaCapa& Destino() const { return destino_; }

    OGRSpatialReference* GetSourceCS() override { return srsOrigen_.get(); }
    OGRSpatialReference* GetTargetCS() override { return srsDestino_.get(); }
    int Transform(int nCount, double* x, double* y, double* z, double* t, int* pabSuccess) override;
    OGRCoordinateTransformation* Clone() const override;
    // The shift back is not this one's inverse: the bands are chosen on the
    // source datum.
    OGRCoordinateTransformation* GetInverse() const override { return nullptr; }

private:
    SentidoTransformacion sentido_;
    CaminoPunto camino_;  // the road of the direction, prepared once
    const SistemaCapa& origen_;
    const SistemaCapa& destino_;
    bool norteEnX_;
    SrsCompartido srsOrigen_;
    SrsCompartido srsDestino_;
    RegistroEntidad* registro_ = nullptr;
};

}  // namespace kestrova
