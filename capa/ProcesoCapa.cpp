#include "ProcesoCapa.h"

#include "ArchivosSalida.h"
#include "ErroresGdal.h"
#include "Interrupcion.h"
#include "LectorEntidades.h"
#include "PuntoTransformado.h"
#include "TransformacionKestrova.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kestrova {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrograma = "kestrova-capa";
constexpr const char* kCampoBandas = "kv_bandas";
constexpr const char* kCampoAviso = "kv_aviso";
// A Shapefile's texts are 80 bytes unless the field says otherwise.
constexpr int kAnchoAvisoShapefile = 254;
// Megabytes of SQLite's page cache for an output GeoPackage.
constexpr const char* kMegasCacheSalida = "32";
// The same GDAL warning is shown this many times per layer at most.
constexpr std::size_t kAdvertenciasPorCapa = 5;

// The names a CSV file's coordinate columns commonly have, for GDAL's CSV
// reader (which otherwise only knows a WKT column); the columns become the
// point's geometry and leave the attributes, so that no unshifted copy of the
// coordinates travels with the shifted ones.
const char* const kOpcionesCsv[] = {
    "X_POSSIBLE_NAMES=x,lon,long,longitud,longitude,este,easting",
    "Y_POSSIBLE_NAMES=y,lat,latitud,latitude,norte,northing",
    "KEEP_GEOM_COLUMNS=NO",
    nullptr,
};

std::string Comillas(std::string_view texto)
{
    return "«" + std::string(texto) + "»";
}

std::string Plural(std::uint64_t cuantos, std::string_view singular, std::string_view plural)
{
    return std::to_string(cuantos) + " " + std::string(cuantos == 1 ? singular : plural);
}

bool MismoNombre(const char* uno, const char* otro)
{
    return EQUAL(uno, otro);
}

// The text of kv_aviso of a feature whose vertices took different bands.
std::string AvisoVariasBandas(const RegistroEntidad& Registro)
{
    return AvisoBandasDistintas(Registro.Bandas());
}

// The geometry fields of one layer to transform.
struct CampoGeometrico {
    std::unique_ptr<TransformacionKestrova> Transformacion;
    SrsCompartido SrsOrigen;  // the system the untouched geometries are on
};

// One layer of the input, as the run will transform it.
struct PlanCapa {
    OGRLayer* Origen = nullptr;
    std::vector<CampoGeometrico> Geometrias;
};

// One layer of an output, with the map of the source fields to its fields.
struct CapaSalida {
    OGRLayer* Capa = nullptr;
    std::vector<int> Mapa;  // output field of each source field; -1 for a dropped one
    int CampoBandas = -1;
    int CampoAviso = -1;
    bool ConservaFid = false;
};

// The transactions of one output, committed every kEntidadesPorTransaccion
// features, when the format has them.
class Transacciones {
public:
    Transacciones(GDALDataset& Datos, const CapturaErroresGdal& Errores, std::string Nombre)
        : datos_(Datos), errores_(Errores), nombre_(std::move(Nombre)),
          posible_(Datos.TestCapability(ODsCTransactions) != 0)
    {
    }

    void Empezar()
    {
        if (posible_ && !activa_) {
            activa_ = datos_.StartTransaction() == OGRERR_NONE;
        }
    }

    void Contar()
    {
        if (activa_ && ++entidades_ >= kEntidadesPorTransaccion) {
            Terminar();
            Empezar();
        }
    }

    void Terminar()
    {
        if (activa_) {
            activa_ = false;
            entidades_ = 0;
            if (datos_.CommitTransaction() != OGRERR_NONE) {
                throw ErrorCapa(errores_.ConDetalle("no se puede escribir en " + Comillas(nombre_)));
            }
        }
    }

private:
    GDALDataset& datos_;
    const CapturaErroresGdal& errores_;
    std::string nombre_;
    bool posible_;
    bool activa_ = false;
    int entidades_ = 0;
};

// The progress line of a layer that takes more than a second.
class LineaProgreso {
public:
    LineaProgreso(std::ostream& Errores, bool Activa) : errores_(Errores), activa_(Activa) {}
    // A fault's message starts on a clean line.
    ~LineaProgreso() { Terminar(); }
    LineaProgreso(const LineaProgreso&) = delete;
    LineaProgreso& operator=(const LineaProgreso&) = delete;

    void Empezar(std::string_view Capa, GIntBig Total)
    {
        capa_ = Capa;
        total_ = Total;
        inicio_ = std::chrono::steady_clock::now();
        ultima_ = inicio_;
    }

    void Avanzar(std::uint64_t Entidades)
    {
        if (!activa_ || Entidades % 256 != 0) {
            return;
        }
        const auto ahora = std::chrono::steady_clock::now();
        if (ahora - inicio_ < std::chrono::seconds(1) || ahora - ultima_ < std::chrono::milliseconds(200)) {
            return;
        }
        ultima_ = ahora;
        std::string linea = "\r" + std::string(kPrograma) + ": capa " + Comillas(capa_) + ": " +
                            std::to_string(Entidades);
        if (total_ > 0) {
            linea += " de " + std::to_string(total_) + " entidades (" +
                     std::to_string(std::min<std::uint64_t>(100, Entidades * 100 / static_cast<std::uint64_t>(total_))) +
                     " %)";
        } else {
            linea += " entidades";
        }
        ancho_ = std::max(ancho_, linea.size());
        errores_ << linea << std::flush;
    }

    // A line that stays until Terminar, for a step that reports no progress.
    void Mostrar(const std::string& Texto)
    {
        if (activa_) {
            const std::string linea = "\r" + std::string(kPrograma) + ": " + Texto;
            ancho_ = std::max(ancho_, linea.size());
            errores_ << linea << std::flush;
        }
    }

    // Clears the line, when there is one.
    void Terminar()
    {
        if (ancho_ > 0) {
            errores_ << '\r' << std::string(ancho_, ' ') << '\r' << std::flush;
            ancho_ = 0;
        }
    }

private:
    std::ostream& errores_;
    bool activa_;
    std::string capa_;
    GIntBig total_ = 0;
    std::chrono::steady_clock::time_point inicio_;
    std::chrono::steady_clock::time_point ultima_;
    std::size_t ancho_ = 0;
};

// What the run did, for the closing summary.
struct Totales {
    std::uint64_t Entidades = 0;
    std::uint64_t Vertices = 0;
    std::uint64_t Rechazadas = 0;
    std::array<std::uint64_t, RegistroEntidad::kBandasMaximas> VerticesPorBanda{};
};

bool OpcionDeCapa(GDALDriver& Controlador, std::string_view Opcion)
{
    const char* lista = Controlador.GetMetadataItem(GDAL_DS_LAYER_CREATIONOPTIONLIST);
    return lista != nullptr && std::strstr(lista, ("name='" + std::string(Opcion) + "'").c_str()) != nullptr;
}

// Creates in `Datos` the layer of `Plan` with the fields of its source plus
// kv_bandas and kv_aviso; its geometries on the targets' systems, or, for
// the refused features, on the sources' own.
CapaSalida CrearCapa(GDALDataset& Datos, const FormatoCapa& Formato, const PlanCapa& Plan, bool Rechazados,
                     const CapturaErroresGdal& Errores, const std::string& NombreSalida)
{
    OGRLayer& origen = *Plan.Origen;
    OGRFeatureDefn& definicion = *origen.GetLayerDefn();
    GDALDriver& controlador = *Datos.GetDriver();
    CPLStringList opciones;
    for (const char* opcion : Formato.OpcionesCapa) {
        opciones.AddString(opcion);
    }
    CapaSalida salida;
    // As GDAL's own translator does: the source's feature identifiers kept
    // where the format lets them be chosen.
    if (OpcionDeCapa(controlador, "FID")) {
        salida.ConservaFid = true;
        if (origen.GetFIDColumn() != nullptr && origen.GetFIDColumn()[0] != '\0') {
            opciones.SetNameValue("FID", origen.GetFIDColumn());
        }
    }
    const auto sistema = [&](std::size_t campo) -> OGRSpatialReference* {
        if (Rechazados) {
            return Plan.Geometrias[campo].SrsOrigen.get();
        }
        return Plan.Geometrias[campo].Transformacion->GetTargetCS();
    };
    const int geometrias = definicion.GetGeomFieldCount();
    OGRwkbGeometryType tipo = wkbNone;
    OGRSpatialReference* srs = nullptr;
    if (geometrias > 0) {
        const OGRGeomFieldDefn& primera = *definicion.GetGeomFieldDefn(0);
        tipo = primera.GetType();
        srs = sistema(0);
        if (primera.GetNameRef()[0] != '\0' && OpcionDeCapa(controlador, "GEOMETRY_NAME")) {
            opciones.SetNameValue("GEOMETRY_NAME", primera.GetNameRef());
        }
    }
    const std::string nombre = origen.GetName();
    salida.Capa = Datos.CreateLayer(nombre.c_str(), srs, tipo, opciones.List());
    if (salida.Capa == nullptr) {
        throw ErrorCapa(Errores.ConDetalle("no se puede crear la capa " + Comillas(nombre) + " en " +
                                           Comillas(NombreSalida)));
    }
    for (int campo = 1; campo < geometrias; ++campo) {
        OGRGeomFieldDefn geometria(definicion.GetGeomFieldDefn(campo));
        geometria.SetSpatialRef(sistema(static_cast<std::size_t>(campo)));
        if (salida.Capa->CreateGeomField(&geometria) != OGRERR_NONE) {
            throw ErrorCapa(Errores.ConDetalle("no se puede crear la geometría " +
                                               Comillas(geometria.GetNameRef()) + " de la capa " + Comillas(nombre) +
                                               " en " + Comillas(NombreSalida)));
        }
    }
    const auto crear = [&](OGRFieldDefn& campo) {
        if (salida.Capa->CreateField(&campo, TRUE) != OGRERR_NONE) {
            throw ErrorCapa(Errores.ConDetalle("no se puede crear el campo " + Comillas(campo.GetNameRef()) +
                                               " de la capa " + Comillas(nombre) + " en " + Comillas(NombreSalida)));
        }
        return salida.Capa->GetLayerDefn()->GetFieldCount() - 1;
    };
    salida.Mapa.assign(static_cast<std::size_t>(definicion.GetFieldCount()), -1);
    for (int campo = 0; campo < definicion.GetFieldCount(); ++campo) {
        OGRFieldDefn copia(definicion.GetFieldDefn(campo));
        // The tool's own fields of an earlier run are written afresh.
        if (MismoNombre(copia.GetNameRef(), kCampoBandas) || MismoNombre(copia.GetNameRef(), kCampoAviso)) {
            continue;
        }
        salida.Mapa[static_cast<std::size_t>(campo)] = crear(copia);
    }
    OGRFieldDefn bandas(kCampoBandas, OFTString);
    salida.CampoBandas = crear(bandas);
    OGRFieldDefn aviso(kCampoAviso, OFTString);
    if (Formato.Controlador == "ESRI Shapefile") {
        aviso.SetWidth(kAnchoAvisoShapefile);
    }
    salida.CampoAviso = crear(aviso);
    return salida;
}

// An output being written: its dataset under a temporary name, its layers
// and transactions.
struct Salida {
    std::unique_ptr<SalidaTemporal> Temporal;
    GDALDatasetUniquePtr Datos;
    std::unique_ptr<Transacciones> Transaccion;
    std::map<const PlanCapa*, CapaSalida> Capas;
    const FormatoCapa* Formato = nullptr;

    std::string Nombre() const { return Temporal->Final().string(); }
};

void Abrir(Salida& salida, const fs::path& Final, const FormatoCapa& Formato, const CapturaErroresGdal& Errores)
{
    salida.Formato = &Formato;
    salida.Temporal = std::make_unique<SalidaTemporal>(Final, Formato);
    GDALDriver* controlador = GetGDALDriverManager()->GetDriverByName(std::string(Formato.Controlador).c_str());
    if (controlador == nullptr) {
        throw ErrorCapa("GDAL no tiene el formato " + std::string(Formato.Controlador));
    }
    // The page cache of a GeoPackage being written (SQLite's, fixed in size):
    // GDAL builds the spatial index when the output closes, one R*Tree insert
    // per feature all over the index, and SQLite's default two megabytes make
    // it read and write each page of the index again and again. A cache set
    // by the user (OGR_SQLITE_CACHE) is kept.
    CPLConfigOptionSetter cache("OGR_SQLITE_CACHE", kMegasCacheSalida, true);
    salida.Datos.reset(controlador->Create(salida.Temporal->Temporal().c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!salida.Datos) {
        throw ErrorCapa(Errores.ConDetalle("no se puede crear " + Comillas(salida.Nombre())));
    }
    salida.Transaccion = std::make_unique<Transacciones>(*salida.Datos, Errores, salida.Nombre());
}

// Closes the dataset (GDAL writes what it still holds) and renames the files.
void Cerrar(Salida& salida, CapturaErroresGdal& Errores)
{
    salida.Transaccion->Terminar();
    salida.Transaccion.reset();
    Errores.Vaciar();
    salida.Datos->FlushCache();
    salida.Datos.reset();
    if (Errores.HayFallo()) {
        throw ErrorCapa(Errores.ConDetalle("no se puede terminar de escribir " + Comillas(salida.Nombre())));
    }
    salida.Temporal->Confirmar();
}

class Proceso {
public:
    Proceso(const OpcionesCapa& Opciones, std::ostream& Errores)
        : opciones_(Opciones), errores_(Errores), datos_(DatosDeSentido(Opciones.Sentido)),
          progreso_(Errores, Opciones.Progreso)
    {
    }

    int Ejecutar();

private:
    void Mensaje(const std::string& texto) { errores_ << kPrograma << ": " << texto << '\n'; }
    void ComprobarOpciones();
    void AbrirEntrada();
    void Planear();
    void TransformarCapa(const PlanCapa& plan);
    void TransformarEntidad(const PlanCapa& plan, const CapaSalida& salida, OGRFeature& entidad);
    void EscribirRechazada(const PlanCapa& plan, OGRFeature& entidad, const std::string& motivo);
    void MostrarAdvertencias(const std::string& capa, std::vector<std::string> advertencias);
    void Resumir(std::size_t capas);

    const OpcionesCapa& opciones_;
    std::ostream& errores_;
    const DatosSentido& datos_;
    CapturaErroresGdal gdal_;
    LineaProgreso progreso_;

    const SistemaCapa* crsOrigen_ = nullptr;
    const SistemaCapa* crsDestino_ = nullptr;
    std::optional<FormaDestino> forma_;
    const FormatoCapa* formato_ = nullptr;
    const FormatoCapa* formatoRechazados_ = nullptr;
    fs::path rutaRechazados_;

    GDALDatasetUniquePtr entrada_;
    std::vector<PlanCapa> planes_;
    Salida salida_;
    Salida rechazados_;
    RegistroEntidad registro_;
    Totales totales_;
};

void Proceso::ComprobarOpciones()
{
    if (opciones_.CrsOrigen) {
        crsOrigen_ = SistemaDeCodigo(*opciones_.CrsOrigen);
        if (crsOrigen_ == nullptr || crsOrigen_->Datum != datos_.DatumOrigen) {
            throw ErrorCapa("--crs-origen EPSG:" + std::to_string(*opciones_.CrsOrigen) + " no es un sistema de " +
                            std::string(datos_.DatumOrigen) + ", el datum de origen del sentido " +
                            std::string(datos_.Nombre) + ": use " + SistemasDeDatum(datos_.DatumOrigen));
        }
    }
    forma_ = opciones_.Destino;
    if (opciones_.CrsDestino) {
        if (datos_.DatumDestino != "SIRGAS") {
            throw ErrorCapa("--crs-destino elige la realización de SIRGAS de la salida; el sentido " +
                            std::string(datos_.Nombre) + " da " + std::string(datos_.DatumDestino));
        }
        crsDestino_ = SistemaDeCodigo(*opciones_.CrsDestino);
        if (crsDestino_ == nullptr || crsDestino_->Datum != "SIRGAS" || !crsDestino_->Vigente) {
            throw ErrorCapa("--crs-destino EPSG:" + std::to_string(*opciones_.CrsDestino) +
                            " no es una realización de SIRGAS (ni WGS 84) en geográficas o UTM 18S/19S: use " +
                            SistemasDeDatum("SIRGAS"));
        }
        const FormaDestino suya{crsDestino_->Forma, crsDestino_->Zona};
        if (forma_ && *forma_ != suya) {
            throw ErrorCapa("--crs-destino EPSG:" + std::to_string(*opciones_.CrsDestino) +
                            " no tiene la forma que pide --destino");
        }
        forma_ = suya;
    }

    formato_ = &FormatoDeSalida(opciones_.Salida, opciones_.Formato);
    // KML holds WGS 84 only: the untouched features of the older datums go
    // to a GeoPackage.
    formatoRechazados_ = formato_->SoloGeograficasWgs84 ? &FormatosCapa().front() : formato_;
    rutaRechazados_ = RutaRechazados(opciones_.Salida);
    if (formatoRechazados_ != formato_) {
        rutaRechazados_.replace_extension(std::string(formatoRechazados_->Extensiones.front()));
    }
    for (const fs::path& salida : {opciones_.Salida, rutaRechazados_}) {
        if (MismoArchivo(opciones_.Entrada, salida)) {
            throw ErrorCapa("la SALIDA " + Comillas(salida.string()) + " es la ENTRADA: elija otro nombre");
        }
    }
    if (!opciones_.Sobrescribir) {
        for (const auto& [ruta, formato] : {std::pair{opciones_.Salida, formato_},
                                            std::pair{rutaRechazados_, formatoRechazados_}}) {
            const std::vector<fs::path> existentes = ArchivosExistentes(ruta, *formato);
            if (!existentes.empty()) {
                throw ErrorCapa("ya existe " + Comillas(existentes.front().string()) +
                                "; use --sobrescribir para reemplazarlo");
            }
        }
    }
}

void Proceso::AbrirEntrada()
{
    const std::string ruta = opciones_.Entrada.string();
    std::error_code error;
    if (!fs::exists(opciones_.Entrada, error)) {
        throw ErrorCapa("no existe la ENTRADA " + Comillas(ruta));
    }
    gdal_.Vaciar();
    entrada_.reset(GDALDataset::Open(ruta.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR));
    if (entrada_ && entrada_->GetDriver() != nullptr &&
        std::string_view(entrada_->GetDriver()->GetDescription()) == "CSV") {
        entrada_.reset(GDALDataset::Open(ruta.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                                         nullptr, kOpcionesCsv));
    }
    if (!entrada_ || gdal_.HayFallo()) {
        throw ErrorCapa(gdal_.ConDetalle("no se puede leer la ENTRADA " + Comillas(ruta) +
                                         ": no es una capa vectorial que GDAL conozca, o está dañada"));
    }
}

void Proceso::Planear()
{
    std::vector<OGRLayer*> capas;
    if (opciones_.Capas.empty()) {
        for (int i = 0; i < entrada_->GetLayerCount(); ++i) {
            capas.push_back(entrada_->GetLayer(i));
        }
    } else {
        for (const std::string& nombre : opciones_.Capas) {
            OGRLayer* capa = entrada_->GetLayerByName(nombre.c_str());
            if (capa == nullptr) {
                std::string hay;
                for (int i = 0; i < entrada_->GetLayerCount(); ++i) {
                    hay += (i == 0 ? "" : ", ") + Comillas(entrada_->GetLayer(i)->GetName());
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
        throw ErrorCapa("la ENTRADA " + Comillas(opciones_.Entrada.string()) + " no tiene capas");
    }
    if (formato_->UnaCapa && capas.size() > 1) {
        throw ErrorCapa("el formato " + std::string(formato_->Nombre) + " guarda una sola capa y la ENTRADA tiene " +
                        std::to_string(capas.size()) + ": elija una con --capa o escriba un GeoPackage");
    }

    // Every layer is checked before anything is written; all the faults are told.
    std::vector<std::string> faltas;
    for (OGRLayer* capa : capas) {
        PlanCapa plan;
        plan.Origen = capa;
        const std::string nombre = capa->GetName();
        OGRFeatureDefn& definicion = *capa->GetLayerDefn();
        for (int campo = 0; campo < definicion.GetGeomFieldCount(); ++campo) {
            const OGRSpatialReference* srs = definicion.GetGeomFieldDefn(campo)->GetSpatialRef();
            if (srs != nullptr && SistemaIndefinido(*srs)) {
                srs = nullptr;
            }
            const SistemaCapa* origen = nullptr;
            bool norteEnX = false;
            CampoGeometrico geometria;
            if (srs == nullptr) {
                if (crsOrigen_ == nullptr) {
                    faltas.push_back("la capa " + Comillas(nombre) +
                                     " no declara su sistema de coordenadas: indique el de sus datos con "
                                     "--crs-origen, uno de " +
                                     SistemasDeDatum(datos_.DatumOrigen));
                    continue;
                }
                origen = crsOrigen_;
                geometria.SrsOrigen = SrsDeCodigo(origen->CodigoEpsg);
            } else {
                origen = IdentificarSistema(*srs);
                if (origen == nullptr || origen->Datum != datos_.DatumOrigen) {
                    faltas.push_back("la capa " + Comillas(nombre) + " está en " + DescribirSistema(*srs) +
                                     (origen != nullptr ? ", de " + std::string(origen->Datum) : std::string()) +
                                     "; el sentido " + std::string(datos_.Nombre) + " transforma capas de " +
                                     std::string(datos_.DatumOrigen) + " (" + SistemasDeDatum(datos_.DatumOrigen) +
                                     ")");
                    continue;
                }
                if (crsOrigen_ != nullptr && crsOrigen_ != origen) {
                    Mensaje("aviso: la capa " + Comillas(nombre) + " declara " + DescribirSistema(*srs) +
                            " y se transforma desde ese sistema, no desde el de --crs-origen");
                }
                norteEnX = NorteEnPrimerEje(*srs);
                geometria.SrsOrigen.reset(srs->Clone());
            }
            const FormaDestino forma = forma_.value_or(FormaDestino{origen->Forma, origen->Zona});
            const SistemaCapa* destino =
                crsDestino_ != nullptr ? crsDestino_ : SistemaDe(datos_.DatumDestino, forma.Forma, forma.Zona);
            if (destino == nullptr) {
                throw ErrorCapa("no hay sistema de " + std::string(datos_.DatumDestino) + " para esa forma");
            }
            if (formato_->SoloGeograficasWgs84 &&
                (destino->Datum != "SIRGAS" || destino->Forma != FormaCoordenadas::Geograficas)) {
                faltas.push_back("el formato KML guarda longitud y latitud de WGS 84: la capa " + Comillas(nombre) +
                                 " en " + std::string(destino->Datum) +
                                 (destino->Forma == FormaCoordenadas::Utm ? " UTM" : "") +
                                 " necesita otro formato (GeoPackage, Shapefile, GeoJSON o CSV)");
                continue;
            }
            geometria.Transformacion =
                std::make_unique<TransformacionKestrova>(opciones_.Sentido, *origen, norteEnX, *destino);
            plan.Geometrias.push_back(std::move(geometria));
        }
        planes_.push_back(std::move(plan));
    }
    if (!faltas.empty()) {
        for (std::size_t i = 0; i + 1 < faltas.size(); ++i) {
            Mensaje(faltas[i]);
        }
        throw ErrorCapa(faltas.back() + "; no se escribió nada");
    }
}

void Proceso::EscribirRechazada(const PlanCapa& plan, OGRFeature& entidad, const std::string& motivo)
{
    const std::string nombre = plan.Origen->GetName();
    Mensaje("capa " + Comillas(nombre) + ", FID " + std::to_string(entidad.GetFID()) + ": rechazada, " + motivo);
    ++totales_.Rechazadas;
    if (!rechazados_.Datos) {
        Abrir(rechazados_, rutaRechazados_, *formatoRechazados_, gdal_);
    }
    auto capa = rechazados_.Capas.find(&plan);
    if (capa == rechazados_.Capas.end()) {
        // A layer is created outside a transaction.
        rechazados_.Transaccion->Terminar();
        capa = rechazados_.Capas
                   .emplace(&plan, CrearCapa(*rechazados_.Datos, *formatoRechazados_, plan, true, gdal_,
                                             rechazados_.Nombre()))
                   .first;
        rechazados_.Transaccion->Empezar();
    }
    const CapaSalida& salida = capa->second;
    OGRFeatureUniquePtr copia(OGRFeature::CreateFeature(salida.Capa->GetLayerDefn()));
    copia->SetFieldsFrom(&entidad, salida.Mapa.data(), TRUE);
    for (int campo = 0; campo < entidad.GetGeomFieldCount(); ++campo) {
        copia->SetGeomField(campo, entidad.GetGeomFieldRef(campo));
    }
    copia->SetField(salida.CampoBandas, "");
    copia->SetField(salida.CampoAviso, motivo.c_str());
    copia->SetFID(salida.ConservaFid ? entidad.GetFID() : OGRNullFID);
    gdal_.Vaciar();
    if (salida.Capa->CreateFeature(copia.get()) != OGRERR_NONE || gdal_.HayFallo()) {
        throw ErrorCapa(gdal_.ConDetalle("no se puede escribir la entidad FID " + std::to_string(entidad.GetFID()) +
                                         " de la capa " + Comillas(nombre) + " en " +
                                         Comillas(rechazados_.Nombre())));
    }
    rechazados_.Transaccion->Contar();
}

void Proceso::MostrarAdvertencias(const std::string& capa, std::vector<std::string> advertencias)
{
    const std::vector<std::string> escritura = gdal_.Advertencias();
    advertencias.insert(advertencias.end(), escritura.begin(), escritura.end());
    std::vector<std::string> vistas;
    for (const std::string& advertencia : advertencias) {
        if (std::find(vistas.begin(), vistas.end(), advertencia) == vistas.end() &&
            vistas.size() < kAdvertenciasPorCapa) {
            vistas.push_back(advertencia);
            Mensaje("aviso de GDAL en la capa " + Comillas(capa) + ": " + advertencia);
        }
    }
}

void Proceso::TransformarEntidad(const PlanCapa& plan, const CapaSalida& salida, OGRFeature& entidad)
{
    registro_.Vaciar();
    OGRFeatureUniquePtr nueva(OGRFeature::CreateFeature(salida.Capa->GetLayerDefn()));
    nueva->SetFieldsFrom(&entidad, salida.Mapa.data(), TRUE);
    std::string motivo;
    for (std::size_t campo = 0; campo < plan.Geometrias.size() && motivo.empty(); ++campo) {
        const int indice = static_cast<int>(campo);
        const OGRGeometry* geometria = entidad.GetGeomFieldRef(indice);
        if (geometria == nullptr) {
            continue;
        }
        // An empty geometry has no vertex to shift (an empty point's are NaN).
        if (geometria->IsEmpty()) {
            nueva->SetGeomField(indice, geometria);
            continue;
        }
        // A copy: a refused feature goes out untouched, and GDAL may have
        // shifted part of a collection before a refused vertex.
        std::unique_ptr<OGRGeometry> copia(geometria->clone());
        TransformacionKestrova& transformacion = *plan.Geometrias[campo].Transformacion;
        transformacion.Registrar(&registro_);
        const OGRErr resultado = copia->transform(&transformacion);
        transformacion.Registrar(nullptr);
        if (registro_.Rechazada) {
            motivo = registro_.Motivo;
        } else if (resultado != OGRERR_NONE) {
            motivo = gdal_.ConDetalle("GDAL no pudo recorrer la geometría");
        } else {
            nueva->SetGeomFieldDirectly(indice, copia.release());
        }
    }
    if (!motivo.empty()) {
        // GDAL's complaint of a partial reprojection is this refusal.
        gdal_.Vaciar();
        EscribirRechazada(plan, entidad, motivo);
        return;
    }
    nueva->SetField(salida.CampoBandas, registro_.Bandas().c_str());
    nueva->SetField(salida.CampoAviso, registro_.CuantasBandas() > 1 ? AvisoVariasBandas(registro_).c_str() : "");
    nueva->SetFID(salida.ConservaFid ? entidad.GetFID() : OGRNullFID);
    if (salida.Capa->CreateFeature(nueva.get()) != OGRERR_NONE || gdal_.HayFallo()) {
        throw ErrorCapa(gdal_.ConDetalle("no se puede escribir la entidad FID " + std::to_string(entidad.GetFID()) +
                                         " de la capa " + Comillas(plan.Origen->GetName()) + " en " +
                                         Comillas(opciones_.Salida.string())));
    }
    salida_.Transaccion->Contar();
    totales_.Vertices += registro_.Vertices;
    for (std::size_t banda = 0; banda < registro_.VerticesPorBanda.size(); ++banda) {
        totales_.VerticesPorBanda[banda] += registro_.VerticesPorBanda[banda];
    }
}

void Proceso::TransformarCapa(const PlanCapa& plan)
{
    OGRLayer& origen = *plan.Origen;
    const std::string nombre = origen.GetName();
    const CapaSalida& salida = salida_.Capas.at(&plan);
    std::uint64_t entidades = 0;
    std::uint64_t rechazadasAntes = totales_.Rechazadas;
    std::uint64_t verticesAntes = totales_.Vertices;
    progreso_.Empezar(nombre, origen.GetFeatureCount(FALSE));
    gdal_.Vaciar();
    LectorEntidades lector(origen, Comillas(opciones_.Entrada.string()));
    for (;;) {
        std::vector<OGRFeatureUniquePtr> lote = lector.Siguientes();
        if (lote.empty()) {
            break;
        }
        for (OGRFeatureUniquePtr& entidad : lote) {
            ComprobarInterrupcion();
            TransformarEntidad(plan, salida, *entidad);
            progreso_.Avanzar(++entidades);
        }
    }
    progreso_.Terminar();
    totales_.Entidades += entidades;
    MostrarAdvertencias(nombre, lector.Advertencias());
    Mensaje("capa " + Comillas(nombre) + ": " + Plural(entidades, "entidad", "entidades") + ", " +
            Plural(totales_.Vertices - verticesAntes, "vértice", "vértices") + ", " +
            Plural(totales_.Rechazadas - rechazadasAntes, "rechazada", "rechazadas"));
}

void Proceso::Resumir(std::size_t capas)
{
    std::string resumen = "total: " + Plural(capas, "capa", "capas") + ", " +
                          Plural(totales_.Entidades, "entidad", "entidades") + ", " +
                          Plural(totales_.Vertices, "vértice transformado", "vértices transformados") + ", " +
                          Plural(totales_.Rechazadas, "entidad rechazada", "entidades rechazadas");
    if (totales_.Rechazadas > 0) {
        resumen += " (en " + Comillas(rutaRechazados_.string()) + ")";
    }
    Mensaje(resumen);
    for (const BandaTraslacion& banda : BandasTraslacion(opciones_.Sentido)) {
        const auto numero = static_cast<std::size_t>(banda.Numero);
        if (numero < totales_.VerticesPorBanda.size() && totales_.VerticesPorBanda[numero] > 0) {
            Mensaje("banda " + std::to_string(banda.Numero) + " (" + TextoBanda(banda) +
                    "): " + Plural(totales_.VerticesPorBanda[numero], "vértice", "vértices"));
        }
    }
}

int Proceso::Ejecutar()
{
    ComprobarOpciones();
    AbrirEntrada();
    Planear();

    Abrir(salida_, opciones_.Salida, *formato_, gdal_);
    for (const PlanCapa& plan : planes_) {
        salida_.Capas.emplace(&plan, CrearCapa(*salida_.Datos, *formato_, plan, false, gdal_, salida_.Nombre()));
    }
    salida_.Transaccion->Empezar();
    for (const PlanCapa& plan : planes_) {
        TransformarCapa(plan);
    }
    // The refused features first: the output takes its name only when
    // everything that belongs beside it is there.
    if (rechazados_.Datos) {
        Cerrar(rechazados_, gdal_);
    }
    // GDAL builds a GeoPackage's spatial index now, which takes a while.
    progreso_.Mostrar("terminando de escribir " + Comillas(opciones_.Salida.string()) + "...");
    Cerrar(salida_, gdal_);
    progreso_.Terminar();
    if (!rechazados_.Datos && totales_.Rechazadas == 0 && opciones_.Sobrescribir) {
        // The refused features of an earlier run are no longer true.
        std::error_code error;
        for (const fs::path& viejo : ArchivosExistentes(rutaRechazados_, *formatoRechazados_)) {
            fs::remove(viejo, error);
        }
    }
    Resumir(planes_.size());
    return totales_.Rechazadas > 0 ? kSalidaConRechazos : kSalidaCompleta;
}

}  // namespace

void PrepararGdal()
{
    // Coordinates written as text (KML, CSV's WKT) keep every bit. GDAL reads
    // the setting once, the first time it writes a geometry as text.
    CPLSetConfigOption("OGR_WKT_PRECISION", "17");
    GDALAllRegister();
}

int ProcesarCapas(const OpcionesCapa& Opciones, std::ostream& Errores)
{
    try {
        Proceso proceso(Opciones, Errores);
        return proceso.Ejecutar();
    } catch (const ErrorCapa& error) {
        Errores << kPrograma << ": " << error.what() << '\n';
    } catch (const std::exception& error) {
        Errores << kPrograma << ": " << error.what() << '\n';
    }
    return kSalidaError;
}

}  // namespace kestrova
