#include "EscrituraGeoTiff.h"

#include "ErroresSistema.h"
#include "PuntoTransformado.h"
#include "VersionKestrova.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace kestrova {

namespace {

// GDAL's messages kept from the standard error; the last one explains a failure.
class ErroresCallados {
public:
    ErroresCallados() { CPLPushErrorHandler(CPLQuietErrorHandler); CPLErrorReset(); }
    ~ErroresCallados() { CPLPopErrorHandler(); }
    ErroresCallados(const ErroresCallados&) = delete;
    ErroresCallados& operator=(const ErroresCallados&) = delete;
};

// The failure of a write into `Nombre`: the error number that the failed
// call left (a full disk, a file too large) in the system's Spanish words;
// GDAL's own message is libtiff's English text, and is not shown.
[[noreturn]] void Fallo(const std::string& Nombre)
{
    const int numero = errno;
    throw ErrorRejilla("no se pudo escribir «" + Nombre + "»" +
                       (numero != 0 ? ": " + Motivo(numero) : std::string(": GDAL no lo pudo escribir")));
}

void EscribirSubrejilla(const Rejilla& grilla, const Subrejilla& sub, bool primera, const std::string& ruta,
                        const std::string& nombre, const std::string& fecha)
{
    const DatosSentido& datos = DatosDeSentido(grilla.Sentido);
    // One strip a sample: PROJ keeps the last dozen blocks it read, and a
    // sub-grid in tiles of 256 nodes (the layout of PROJ's network grids)
    // outgrows that at fine spacings, where random points made cct two
    // hundred times slower (0.5'); in one strip each sub-grid is read once.
    std::vector<std::string> opciones{"COMPRESS=DEFLATE", "PREDICTOR=3", "INTERLEAVE=BAND",
                                      "BLOCKYSIZE=" + std::to_string(sub.Filas)};
    if (!primera) {
        opciones.emplace_back("APPEND_SUBDATASET=YES");
    }
    std::vector<char*> punteros;
    for (std::string& opcion : opciones) {
        punteros.push_back(opcion.data());
    }
    punteros.push_back(nullptr);

    GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
    if (gtiff == nullptr) {
        Fallo(nombre);
    }
    errno = 0;
    GDALDatasetUniquePtr conjunto(gtiff->Create(ruta.c_str(), sub.Columnas, sub.Filas, 2, GDT_Float32,
                                                punteros.data()));
    if (!conjunto) {
        Fallo(nombre);
    }
    OGRSpatialReference origen;
    errno = 0;
    if (origen.importFromEPSG(CodigoEpsgDatum(datos.DatumOrigen)) != OGRERR_NONE ||
        conjunto->SetSpatialRef(&origen) != CE_None) {
        Fallo(nombre);
    }
    // The nodes are points: GDAL's transform counts from the corner of the
    // cell around the first node.
    double transformada[6] = {sub.Oeste - sub.PasoLongitud / 2, sub.PasoLongitud, 0.0,
                              sub.Norte + sub.PasoLatitud / 2, 0.0, -sub.PasoLatitud};
    conjunto->SetMetadataItem(GDALMD_AREA_OR_POINT, GDALMD_AOP_POINT);
    conjunto->SetGeoTransform(transformada);
    conjunto->SetMetadataItem("TYPE", "HORIZONTAL_OFFSET");
    conjunto->SetMetadataItem("grid_name", sub.Nombre.c_str());
    if (primera) {
        const std::string destino = std::to_string(CodigoEpsgDatum(datos.DatumDestino));
        const std::string descripcion =
            std::string(datos.DatumOrigen) + " a " + std::string(datos.DatumDestino) + " (EPSG:" +
            std::to_string(CodigoEpsgDatum(datos.DatumOrigen)) + " a EPSG:" + destino +
            "), una subrejilla por banda de latitud. Derivada de las traslaciones de Kestrova " +
            std::string(kVersionKestrova) + "; no es una rejilla oficial de ningún organismo.";
        conjunto->SetMetadataItem("target_crs_epsg_code", destino.c_str());
        conjunto->SetMetadataItem("area_of_use", "Chile continental");
        conjunto->SetMetadataItem("TIFFTAG_IMAGEDESCRIPTION", descripcion.c_str());
        conjunto->SetMetadataItem("TIFFTAG_COPYRIGHT", "Kestrova (example.org)");
        conjunto->SetMetadataItem("TIFFTAG_DATETIME", fecha.c_str());
    }

    const std::vector<float>* muestras[2] = {&sub.Latitud, &sub.Longitud};
    const char* descripciones[2] = {"latitude_offset", "longitude_offset"};
    std::vector<float> fila(static_cast<std::size_t>(sub.Columnas));
    for (int b = 0; b < 2; ++b) {
        GDALRasterBand* banda = conjunto->GetRasterBand(b + 1);
        banda->SetDescription(descripciones[b]);
        banda->SetUnitType("arc-second");
        if (b == 1) {
            banda->SetMetadataItem("positive_value", "east");
        }
        // GDAL's rows run from the north.
        for (int y = 0; y < sub.Filas; ++y) {
            const auto desde = static_cast<std::size_t>(sub.Filas - 1 - y) * static_cast<std::size_t>(sub.Columnas);
            std::copy_n(muestras[b]->begin() + static_cast<std::ptrdiff_t>(desde), sub.Columnas, fila.begin());
            errno = 0;
            if (banda->RasterIO(GF_Write, 0, y, sub.Columnas, 1, fila.data(), sub.Columnas, 1, GDT_Float32, 0, 0,
                                nullptr) != CE_None) {
                Fallo(nombre);
            }
        }
    }
    // Closing writes what GDAL still holds; a failure there is the last error.
    CPLErrorReset();
    errno = 0;
    conjunto.reset();
    if (CPLGetLastErrorType() >= CE_Failure) {
        Fallo(nombre);
    }
}

}  // namespace

int CodigoEpsgDatum(std::string_view Datum)
{
    if (Datum == "PSAD-56") {
        return 4248;
    }
    if (Datum == "SAD-69") {
        return 4618;
    }
    return 5360;
}

void EscribirGeoTiff(const Rejilla& Grilla, const std::string& Ruta, const std::string& Nombre,
                     const std::string& Fecha)
{
    GDALAllRegister();
    const ErroresCallados callados;
    bool primera = true;
    for (const Subrejilla& sub : Grilla.Subrejillas) {
        EscribirSubrejilla(Grilla, sub, primera, Ruta, Nombre, Fecha);
        primera = false;
    }
}

}  // namespace kestrova
