#include "PlanEjecucion.h"

#include "ErroresGdal.h"
#include "ErroresSistema.h"

#include <cpl_string.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// How a user of the program gives a layer's system.
constexpr const char* kRemedioPrograma = "indique el de sus datos con --crs-origen";

// The first field of `Definicion` with one of `Nombres`, -1 when none.
template <std::size_t N>
int CampoDeNombres(OGRFeatureDefn& Definicion, const char* const (&Nombres)[N])
{
    for (int campo = 0; campo < Definicion.GetFieldCount(); ++campo) {
        for (const char* nombre : Nombres) {
            if (EQUAL(Definicion.GetFieldDefn(campo)->GetNameRef(), nombre)) {
                return campo;
            }
        }
    }
    return -1;
}

// The columns of the point of a CSV layer without a geometry of its own.
std::optional<ColumnasPunto> ColumnasDeCsv(GDALDataset& Entrada, OGRLayer& Capa)
{
    OGRFeatureDefn& definicion = *Capa.GetLayerDefn();
    if (Entrada.GetDriver() == nullptr || !EQUAL(Entrada.GetDriver()->GetDescription(), "CSV") ||
        definicion.GetGeomFieldCount() > 0) {
        return std::nullopt;
    }
    const ColumnasPunto columnas{CampoDeNombres(definicion, kNombresColumnaX),
                                 CampoDeNombres(definicion, kNombresColumnaY)};
    if (columnas.X < 0 || columnas.Y < 0) {
        return std::nullopt;
    }
    return columnas;
}

// Whether GDAL gives the layers of `Entrada` WGS 84 by the format's rule
// rather than by the file's word: a GeoJSON (without a "crs" member), a KML,
// a GPX; their data may be on another datum all the same.
bool SistemaDelFormato(GDALDataset& Entrada)
{
    const char* const formatos[] = {"GeoJSON", "GeoJSONSeq", "KML", "LIBKML", "GPX"};
    GDALDriver* controlador = Entrada.GetDriver();
    return controlador != nullptr && std::any_of(std::begin(formatos), std::end(formatos), [&](const char* formato) {
               return EQUAL(controlador->GetDescription(), formato);
           });
}

}  // namespace

PlanEjecucion PlanearEjecucion(const OpcionesCapa& Opciones)
{
    PlanEjecucion plan;
    if (Opciones.CrsOrigen) {
        plan.CrsOrigen = &SistemaForzado(Opciones.Sentido, *Opciones.CrsOrigen, kOpcionesPrograma);
    }
    plan.Destino = ElegirDestino(Opciones.Sentido, Opciones.Destino, Opciones.CrsDestino, kOpcionesPrograma);

    plan.Formato = &FormatoDeSalida(Opciones.Salida, Opciones.Formato);
    // KML holds WGS 84 only: the untouched features of the older datums go
    // to a GeoPackage.
    plan.FormatoRechazados = plan.Formato->SoloGeograficasWgs84 ? &FormatosCapa().front() : plan.Formato;
    plan.RutaRechazados = RutaRechazados(Opciones.Salida);
    if (plan.FormatoRechazados != plan.Formato) {
        plan.RutaRechazados.replace_extension(std::string(plan.FormatoRechazados->Extensiones.front()));
    }
    for (const fs::path& salida : {Opciones.Salida, plan.RutaRechazados}) {
        if (MismoArchivo(Opciones.Entrada, salida)) {
            throw ErrorCapa("la SALIDA " + Comillas(salida.string()) + " es la ENTRADA: elija otro nombre");
        }
        std::error_code error;
        if (fs::is_directory(salida, error)) {
            throw ErrorCapa("la SALIDA " + Comillas(salida.string()) +
                            " es un directorio: nombre un archivo (p. ej., " +
                            Comillas((salida / ("salida." + std::string(plan.Formato->Extensiones.front()))).string()) +
                            ")");
        }
    }
    // No file of the ENTRADA is written, whatever the options: a CSV named
    // like the input Shapefile would write over the input's .prj.
    const std::vector<fs::path> deEntrada = ArchivosDeEntrada(Opciones.Entrada);
    for (const auto& [ruta, formato] : {std::pair{Opciones.Salida, plan.Formato},
                                        std::pair{plan.RutaRechazados, plan.FormatoRechazados}}) {
        if (const std::optional<fs::path> suyo = ArchivoDeEntradaEscrito(ruta, *formato, deEntrada)) {
            throw ErrorCapa("la SALIDA " + Comillas(ruta.string()) + " escribiría " + Comillas(suyo->string()) +
                            ", que es de la ENTRADA: elija otro nombre");
        }
    }
    // The directory the outputs are written in, before anything is.
    const fs::path directorio = Opciones.Salida.parent_path().empty() ? fs::path(".") : Opciones.Salida.parent_path();
    std::error_code error;
    if (!fs::exists(directorio, error)) {
        throw ErrorCapa("no existe el directorio " + Comillas(directorio.string()) + " de la SALIDA");
    }
    if (!fs::is_directory(directorio, error)) {
        throw ErrorCapa(Comillas(directorio.string()) + ", donde iría la SALIDA, no es un directorio");
    }
    if (::access(directorio.c_str(), W_OK | X_OK) != 0) {
        throw ErrorCapa("no se puede escribir en el directorio " + Comillas(directorio.string()) +
                        " de la SALIDA: " + Motivo(errno));
    }
    if (!Opciones.Sobrescribir) {
        for (const auto& [ruta, formato] : {std::pair{Opciones.Salida, plan.Formato},
                                            std::pair{plan.RutaRechazados, plan.FormatoRechazados}}) {
            const std::vector<fs::path> existentes = ArchivosExistentes(ruta, *formato);
            if (!existentes.empty()) {
                throw ErrorCapa(YaExiste(existentes.front()));
            }
        }
    }
    return plan;
}

void PlanearCapas(PlanEjecucion& Plan, GDALDataset& Entrada, const OpcionesCapa& Opciones,
                  const std::function<void(const std::string&)>& Mensaje)
{
    std::vector<OGRLayer*> capas;
    if (Opciones.Capas.empty()) {
        for (int i = 0; i < Entrada.GetLayerCount(); ++i) {
            capas.push_back(Entrada.GetLayer(i));
        }
    } else {
        for (const std::string& nombre : Opciones.Capas) {
            OGRLayer* capa = Entrada.GetLayerByName(nombre.c_str());
            if (capa == nullptr) {
                std::string hay;
                for (int i = 0; i < Entrada.GetLayerCount(); ++i) {
                    hay += (i == 0 ? "" : ", ") + Comillas(Entrada.GetLayer(i)->GetName());
                }
                throw ErrorCapa("la ENTRADA no tiene la capa " + Comillas(nombre) +
                                (hay.empty() ? std::string() : "; tiene " + hay));
            }
            if (std::find(capas.begin(), capas.end(), capa) == capas.end()) {
                capas.push_back(capa);
            }
        }
    }
    if (capas.empty()) {
        throw ErrorCapa("la ENTRADA " + Comillas(Opciones.Entrada.string()) + " no tiene capas");
    }
    if (Plan.Formato->UnaCapa && capas.size() > 1) {
        throw ErrorCapa("el formato " + std::string(Plan.Formato->Nombre) + " guarda una sola capa y la ENTRADA tiene " +
                        std::to_string(capas.size()) + ": elija una con --capa o escriba un GeoPackage");
    }

    // Every layer is checked before anything is written; all the faults are told.
    std::vector<std::string> faltas;
    for (OGRLayer* capa : capas) {
        PlanCapa capaPlan;
        capaPlan.Origen = capa;
        const std::string nombre = capa->GetName();
        OGRFeatureDefn& definicion = *capa->GetLayerDefn();
        capaPlan.Columnas = ColumnasDeCsv(Entrada, *capa);
        std::vector<std::string> campos;
        for (int campo = 0; campo < definicion.GetFieldCount(); ++campo) {
            campos.emplace_back(definicion.GetFieldDefn(campo)->GetNameRef());
        }
        CamposPropios propios = NombrarCamposPropios("la capa " + Comillas(nombre), campos);
        capaPlan.CampoBandas = std::move(propios.Bandas);
        capaPlan.CampoAviso = std::move(propios.Aviso);
        for (const std::string& aviso : propios.Avisos) {
            Mensaje("aviso: " + aviso);
        }
        const int geometrias = capaPlan.Columnas ? 1 : definicion.GetGeomFieldCount();
        for (int campo = 0; campo < geometrias; ++campo) {
            const OGRSpatialReference* srs =
                capaPlan.Columnas ? nullptr : definicion.GetGeomFieldDefn(campo)->GetSpatialRef();
            if (srs != nullptr && SistemaIndefinido(*srs)) {
                srs = nullptr;
            }
            const SistemaCapa* origen = nullptr;
            bool norteEnX = false;
            CampoGeometrico geometria;
            if (srs == nullptr) {
                if (Plan.CrsOrigen == nullptr) {
                    faltas.push_back(MotivoSinSistema("la capa " + Comillas(nombre), kRemedioPrograma,
                                                      Opciones.Sentido));
                    continue;
                }
                origen = Plan.CrsOrigen;
                geometria.SrsOrigen = SrsDeCodigo(origen->CodigoEpsg);
            } else {
                std::string como;
                const SistemaCapa* declarado = IdentificarSistema(*srs, &como);
                if (Plan.CrsOrigen != nullptr && Plan.CrsOrigen != declarado) {
                    // The user's word over the file's.
                    Mensaje("aviso: la capa " + Comillas(nombre) + " declara " + DescribirSistema(*srs) +
                            (declarado != nullptr ? ", de " + std::string(declarado->Datum) : std::string()) +
                            ", y se transforma desde EPSG:" + std::to_string(Plan.CrsOrigen->CodigoEpsg) +
                            ", el de --crs-origen");
                    origen = Plan.CrsOrigen;
                    geometria.SrsOrigen = SrsDeCodigo(origen->CodigoEpsg);
                } else {
                    origen = declarado;
                    if (!SistemaDeOrigen(origen, Opciones.Sentido)) {
                        faltas.push_back(MotivoSistemaAjeno("la capa " + Comillas(nombre), *srs, origen,
                                                            Opciones.Sentido) +
                                         (origen == nullptr || SistemaDelFormato(Entrada)
                                              ? std::string(", o ") + kRemedioPrograma
                                              : ""));
                        continue;
                    }
                    if (!como.empty()) {
                        Mensaje("aviso: " + NotaSistemaReconocido(nombre, *srs, *origen, como));
                    }
                    norteEnX = NorteEnPrimerEje(*srs);
                    geometria.SrsOrigen.reset(srs->Clone());
                }
            }
            const SistemaCapa* destino = &SistemaDestino(Opciones.Sentido, *origen, Plan.Destino);
            if (Plan.Formato->SoloGeograficasWgs84 &&
                (destino->Datum != "SIRGAS" || destino->Forma != FormaCoordenadas::Geograficas)) {
                faltas.push_back("el formato KML guarda longitud y latitud de WGS 84: la capa " + Comillas(nombre) +
                                 " en " + std::string(destino->Datum) +
                                 (destino->Forma == FormaCoordenadas::Utm ? " UTM" : "") +
                                 " necesita otro formato (GeoPackage, Shapefile, GeoJSON o CSV)");
                continue;
            }
            geometria.Transformacion =
                std::make_unique<TransformacionKestrova>(Opciones.Sentido, *origen, norteEnX, *destino);
            capaPlan.Geometrias.push_back(std::move(geometria));
        }
        Plan.Capas.push_back(std::move(capaPlan));
    }
    if (!faltas.empty()) {
        for (std::size_t i = 0; i + 1 < faltas.size(); ++i) {
            Mensaje(faltas[i]);
        }
        throw ErrorCapa(faltas.back() + "; no se escribió nada");
    }
}

}  // namespace kestrova
