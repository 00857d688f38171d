#include "EscrituraCapa.h"

#include "ErroresSistema.h"
#include "EscrituraVigilada.h"

#include <cpl_conv.h>
#include <cpl_string.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// A Shapefile's texts are 80 bytes unless the field says otherwise.
constexpr int kAnchoAvisoShapefile = 254;
// Megabytes of SQLite's page cache for an output GeoPackage.
constexpr const char* kMegasCacheSalida = "32";

// The failure of a write to the files of `salida`, as the user reads it.
void ComprobarEscritura(const SalidaAbierta& salida)
{
    if (salida.RaizVigilada.empty()) {
        return;
    }
    if (const std::optional<FalloEscritura> fallo = FalloDeEscritura(salida.RaizVigilada)) {
        throw ErrorCapa("no se puede escribir en " + Comillas(salida.Nombre()) + ": " + Motivo(fallo->NumeroError));
    }
}

bool OpcionDeCapa(GDALDriver& Controlador, std::string_view Opcion)
{
    const char* lista = Controlador.GetMetadataItem(GDAL_DS_LAYER_CREATIONOPTIONLIST);
    return lista != nullptr && std::strstr(lista, ("name='" + std::string(Opcion) + "'").c_str()) != nullptr;
}

// What a field created as `Creado` for `Pedido` loses in `Formato`.
std::vector<std::string> Perdidas(const OGRFieldDefn& Pedido, const OGRFieldDefn& Creado, const FormatoCapa& Formato)
{
    std::vector<std::string> perdidas;
    const std::string campo = "el campo " + Comillas(Pedido.GetNameRef());
    const std::string formato = "el formato " + std::string(Formato.Nombre);
    if (std::string_view(Pedido.GetNameRef()) != Creado.GetNameRef()) {
        perdidas.push_back(campo + " se llama " + Comillas(Creado.GetNameRef()) + ": " + formato +
                           " no admite ese nombre" +
                           (Formato.Controlador == "ESRI Shapefile" ? " (guarda hasta 10 caracteres)" : ""));
    }
    // GDAL's definition of the field says Date where the format writes a
    // DateTime: the format's own word.
    const bool fechaConHora = Pedido.GetType() == OFTDate && !Formato.GuardaFechas;
    if (Pedido.GetType() == OFTDateTime && Creado.GetType() == OFTDate) {
        perdidas.push_back(campo + " pierde la hora de sus fechas: " + formato + " guarda solo la fecha");
    } else if (fechaConHora || Pedido.GetType() != Creado.GetType() || Pedido.GetSubType() != Creado.GetSubType()) {
        const auto tipo = [](const OGRFieldDefn& definicion) {
            return std::string(OGRFieldDefn::GetFieldTypeName(definicion.GetType())) +
                   (definicion.GetSubType() != OFSTNone
                        ? std::string("/") + OGRFieldDefn::GetFieldSubTypeName(definicion.GetSubType())
                        : std::string());
        };
        perdidas.push_back(campo + " de tipo " + tipo(Pedido) + " se guarda como " +
                           (fechaConHora ? std::string(OGRFieldDefn::GetFieldTypeName(OFTDateTime)) : tipo(Creado)) +
                           ": " + formato + " no tiene ese tipo");
    }
    if (Pedido.GetType() == OFTString && Creado.GetType() == OFTString && Pedido.GetWidth() > 0 &&
        Creado.GetWidth() > 0 && Creado.GetWidth() < Pedido.GetWidth()) {
        perdidas.push_back(campo + " guarda " + std::to_string(Creado.GetWidth()) + " caracteres de los " +
                           std::to_string(Pedido.GetWidth()) + " que tiene: los valores más largos se cortan");
    }
    return perdidas;
}

}  // namespace

Transacciones::Transacciones(GDALDataset& Datos, const CapturaErroresGdal& Errores, std::string Nombre)
    : datos_(Datos), errores_(Errores), nombre_(std::move(Nombre)),
      posible_(Datos.TestCapability(ODsCTransactions) != 0)
{
}

void Transacciones::Empezar()
{
    if (posible_ && !activa_) {
        activa_ = datos_.StartTransaction() == OGRERR_NONE;
    }
}

void Transacciones::Contar()
{
    if (activa_ && ++entidades_ >= kEntidadesPorTransaccion) {
        Terminar();
        Empezar();
    }
}

void Transacciones::Terminar()
{
    if (activa_) {
        activa_ = false;
        entidades_ = 0;
        if (datos_.CommitTransaction() != OGRERR_NONE) {
            throw ErrorCapa(errores_.ConDetalle("no se puede escribir en " + Comillas(nombre_)));
        }
    }
}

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
    if (Plan.Columnas) {
        tipo = wkbPoint;
        srs = sistema(0);
    } else if (geometrias > 0) {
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
        // A name that is not UTF-8, read as Windows-1252 as its texts are.
        if (!CPLIsUTF8(copia.GetNameRef(), -1)) {
            char* nombreUtf8 = CPLRecode(copia.GetNameRef(), "CP1252", CPL_ENC_UTF8);
            copia.SetName(nombreUtf8);
            CPLFree(nombreUtf8);
            salida.Perdidas.push_back("el nombre de campo " + Comillas(copia.GetNameRef()) +
                                      " no venía en UTF-8 y se lee como Windows-1252");
        }
        const int creado = crear(copia);
        salida.Mapa[static_cast<std::size_t>(campo)] = creado;
        const std::vector<std::string> perdidas = Perdidas(copia, *salida.Capa->GetLayerDefn()->GetFieldDefn(creado),
                                                           Formato);
        salida.Perdidas.insert(salida.Perdidas.end(), perdidas.begin(), perdidas.end());
    }
    OGRFieldDefn bandas(Plan.CampoBandas.c_str(), OFTString);
    salida.CampoBandas = crear(bandas);
    OGRFieldDefn aviso(Plan.CampoAviso.c_str(), OFTString);
    if (Formato.Controlador == "ESRI Shapefile") {
        aviso.SetWidth(kAnchoAvisoShapefile);
    }
    salida.CampoAviso = crear(aviso);
    // The tool's own fields under the names the format gives them (a
    // Shapefile cuts "kv_kv_bandas" to ten characters).
    for (const auto& [propio, creado] : {std::pair{&bandas, salida.CampoBandas}, std::pair{&aviso, salida.CampoAviso}}) {
        const OGRFieldDefn& definido = *salida.Capa->GetLayerDefn()->GetFieldDefn(creado);
        if (std::string_view(propio->GetNameRef()) != definido.GetNameRef()) {
            const std::vector<std::string> perdidas = Perdidas(*propio, definido, Formato);
            salida.Perdidas.insert(salida.Perdidas.end(), perdidas.begin(), perdidas.end());
        }
    }
    return salida;
}

void AbrirSalida(SalidaAbierta& salida, const fs::path& Final, const FormatoCapa& Formato,
                 const CapturaErroresGdal& Errores)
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
    // The files of every format but SQLite's are written through the checked
    // handler: GDAL's drivers of text formats ignore a failed write.
    // A name in the current directory keeps "./", so that GDAL finds the
    // directory of the handler's path.
    std::string ruta = salida.Temporal->Temporal().string();
    if (!EscribeSqlite(Formato)) {
        PrepararEscrituraVigilada();
        fs::path local = salida.Temporal->Temporal();
        if (!local.has_parent_path()) {
            local = fs::path(".") / local;
        }
        ruta = RutaVigilada(local);
        salida.RaizVigilada = local.replace_extension().string() + ".";
    }
    // A directory that exists and takes no new file (/proc, a file system of
    // the kernel's) fails every creation as "no such file", which GDAL
    // passes on: the temporary name is tried first.
    const fs::path temporal = salida.Temporal->Temporal();
    if (const int descriptor = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666); descriptor >= 0) {
        ::close(descriptor);
        ::unlink(temporal.c_str());
    } else if (errno == ENOENT) {
        const fs::path directorio = Final.parent_path().empty() ? fs::path(".") : Final.parent_path();
        throw ErrorCapa("no se puede crear " + Comillas(salida.Nombre()) + ": el directorio " +
                        Comillas(directorio.string()) + " no admite archivos nuevos");
    }
    salida.Datos.reset(controlador->Create(ruta.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    // SQLite may fail on a full disk and still give the dataset.
    if (!salida.Datos || Errores.HayFallo()) {
        throw ErrorCapa(Errores.ConDetalle("no se puede crear " + Comillas(salida.Nombre())));
    }
    salida.Transaccion = std::make_unique<Transacciones>(*salida.Datos, Errores, salida.Nombre());
}

void EscribirEntidad(SalidaAbierta& Salida, const CapaSalida& Destino, OGRFeature& Entidad, GIntBig Fid,
                     const std::string& Capa, const CapturaErroresGdal& Errores)
{
    const bool escrita = Destino.Capa->CreateFeature(&Entidad) == OGRERR_NONE && !Errores.HayFallo();
    ComprobarEscritura(Salida);
    if (!escrita) {
        throw ErrorCapa(Errores.ConDetalle("no se puede escribir la entidad FID " + std::to_string(Fid) +
                                           " de la capa " + Comillas(Capa) + " en " + Comillas(Salida.Nombre())));
    }
    Salida.Transaccion->Contar();
}

void CerrarSalida(SalidaAbierta& salida, CapturaErroresGdal& Errores)
{
    salida.Transaccion->Terminar();
    salida.Transaccion.reset();
    Errores.Vaciar();
    salida.Datos->FlushCache();
    salida.Datos.reset();
    ComprobarEscritura(salida);
    if (Errores.HayFallo()) {
        throw ErrorCapa(Errores.ConDetalle("no se puede terminar de escribir " + Comillas(salida.Nombre())));
    }
}

}  // namespace kestrova
